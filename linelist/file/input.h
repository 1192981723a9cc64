#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace linelist {

enum class Encoding {
  Detect,   // UTF-8 unless the file does not look like it, then GB18030
  Utf8,     // bytes that are not UTF-8 mark their lines as bad
  Gb18030,  // what spreadsheets on Chinese Windows write
};

// A name that stands for no file that can be read as a line list: a device
// or a folder, or for a reader of regular files only, a pipe.
class NotAFile : public std::runtime_error {
 public:
  NotAFile(const std::string& what, platform::FileKind kind)
      : std::runtime_error(what), kind(kind) {}
  platform::FileKind kind;
};

// A file the system cannot read: what() names it and says why, reason only
// says why, as the system put it, and trouble what it comes down to.
class ReadError : public std::runtime_error {
 public:
  ReadError(const std::string& name, const std::string& why,
            platform::Trouble trouble = platform::Trouble::Other)
      : std::runtime_error(name + ": " + why), reason(why), trouble(trouble) {}
  std::string reason;
  platform::Trouble trouble;
};

// The line list as UTF-8, read in chunks whatever its size.
//
// Detected: a file that is valid UTF-8, or valid but for stray bytes among at
// least four times as many UTF-8 characters, is UTF-8: the stray bytes become U+FFFD and
// their physical lines are listed as bad. Any other file is taken as GB18030.
class Utf8Input {
 public:
  // path "-" is standard input. chunk is how many bytes are read at a time.
  // A pipe is read too, unless regularOnly, and a reader of regular files
  // only never waits on opening. Throws NotAFile for what cannot be read as a
  // file, ListError for a pipe holding a record longer than any the reader
  // takes, std::runtime_error when unreadable.
  explicit Utf8Input(const std::string& path, Encoding encoding = Encoding::Detect,
                     std::size_t chunk = 1 << 16, bool regularOnly = false);
  ~Utf8Input();
  Utf8Input(const Utf8Input&) = delete;
  Utf8Input& operator=(const Utf8Input&) = delete;

  bool IsGb18030() const { return decoder_ != nullptr; }
  // The file read, when it is a regular file.
  std::optional<platform::FileId> Source() const { return source_; }
  // Whether a physical line from first to last (counted from 1, whatever the
  // line ends) held bytes that are not UTF-8.
  bool BadBytesIn(long first, long last) const {
    return !badLines_.empty() && BadLineIn(first, last);  // nearly every file has none
  }
  // Up to size bytes of UTF-8; 0 at the end. Throws on a read or conversion error.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  bool BadLineIn(long first, long last) const;
  std::size_t ReadRaw(char* buffer, std::size_t size);
  bool Fill();  // converts the next chunk into converted_; false at the end
  void Open(const std::string& path, bool regularOnly);
  void CopyStream();  // a pipe into an unnamed temporary file
  void Detect(Encoding encoding);

  std::string name_;
  std::size_t chunk_;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  std::unique_ptr<platform::Gb18030Decoder> decoder_;
  std::optional<platform::FileId> source_;
  std::vector<long> badLines_;  // ascending
  std::string pending_;         // raw bytes of a multibyte character cut by a chunk
  std::string converted_;       // UTF-8 not yet handed out, from converted_[taken_]
  std::size_t taken_ = 0;
  std::unique_ptr<char[]> raw_;
  struct Cleaner;
  std::unique_ptr<Cleaner> cleaner_;  // replaces stray bytes when a file has some
};

}  // namespace linelist
