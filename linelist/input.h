#pragma once

#include <iconv.h>
#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace linelist {

// The line list as UTF-8, read in chunks whatever its size. A file that is not
// valid UTF-8 is taken as GB18030, what spreadsheets on Chinese Windows write.
class Utf8Input {
 public:
  // path "-" is standard input. Throws std::runtime_error when unreadable.
  explicit Utf8Input(const std::string& path);
  ~Utf8Input();
  Utf8Input(const Utf8Input&) = delete;
  Utf8Input& operator=(const Utf8Input&) = delete;

  bool IsGb18030() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
  // The file read, by device and inode, when it is a regular file.
  std::optional<std::pair<dev_t, ino_t>> Source() const { return source_; }
  // Up to size bytes of UTF-8; 0 at the end. Throws on a read or conversion error.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  std::size_t ReadRaw(char* buffer, std::size_t size);

  std::string name_;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  std::optional<std::pair<dev_t, ino_t>> source_;
  std::string pending_;  // raw bytes of a multibyte character cut by a chunk
  std::unique_ptr<char[]> raw_;
};

}  // namespace linelist
