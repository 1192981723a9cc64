#pragma once

#include <string>

namespace support {

// While it lives, the file is held open as a spreadsheet holds the file it
// has open: others may read it, but not write, replace or remove it. Where
// the system has no such sharing rules (Linux: a file in use is replaced
// like any other), Available() is false and tests skip.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path);  // path in UTF-8
  ~HeldOpen();
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool Available() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace support
