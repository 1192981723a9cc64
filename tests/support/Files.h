#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// A file's bytes; empty for a file that cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The lines of a text, without their LF or CRLF; a last empty line is none.
std::vector<std::string> Lines(std::string_view text);

// A folder of its own under the system's temporary folder, removed with all
// it holds when the test is done.
class TempDir {
 public:
  explicit TempDir(std::string_view purpose = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace support
