#pragma once

#include <vector>

namespace support {

// While it lives, every file this thread opens fails to be written as on a
// full disk: each write gives ENOSPC, through whatever library writes it.
// Where the system cannot do that, Available() is false (tests skip).
class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool Available() const { return available_; }

 private:
  std::vector<int> taken_;
  bool available_ = false;
};

}  // namespace support
