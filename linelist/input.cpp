#include "linelist/input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace linelist {
namespace {

constexpr std::size_t kChunk = 1 << 16;

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw std::runtime_error(name + ": " + what);
}

// A UTF-8 checker that can be fed in pieces: shortest forms only, no
// surrogates, nothing above U+10FFFF.
class Utf8Checker {
 public:
  bool Feed(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char c = p[i];
      if (needed_ == 0) {
        if (c < 0x80) continue;
        if (c >= 0xC2 && c <= 0xDF) {
          needed_ = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
          needed_ = 2;
          low_ = c == 0xE0 ? 0xA0 : 0x80;
          high_ = c == 0xED ? 0x9F : 0xBF;
          continue;
        } else if (c >= 0xF0 && c <= 0xF4) {
          needed_ = 3;
          low_ = c == 0xF0 ? 0x90 : 0x80;
          high_ = c == 0xF4 ? 0x8F : 0xBF;
          continue;
        } else {
          return false;
        }
        low_ = 0x80;
        high_ = 0xBF;
        continue;
      }
      if (c < low_ || c > high_) return false;
      low_ = 0x80;
      high_ = 0xBF;
      --needed_;
    }
    return true;
  }
  bool Complete() const { return needed_ == 0; }

 private:
  int needed_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
};

// An unnamed temporary file in $TMPDIR (or /tmp), gone when closed.
std::FILE* TemporaryFile(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern =
      std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") + "/tarvalin-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    const std::string why = std::strerror(errno);
    Fail(name, "cannot copy to a temporary file in " + pattern.substr(0, pattern.rfind('/')) +
                   ": " + why);
  }
  unlink(pattern.c_str());
  std::FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) {
    close(fd);
    Fail(name, std::string("cannot copy to a temporary file: ") + std::strerror(errno));
  }
  return file;
}

}  // namespace

Utf8Input::Utf8Input(const std::string& path)
    : name_(path == "-" ? "standard input" : path), raw_(new char[kChunk]) {
  if (path == "-") {
    file_ = stdin;
  } else {
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) Fail(name_, std::strerror(errno));
    ownsFile_ = true;
  }
  // The encoding is known only once every byte was seen: a pipe is first
  // copied to an unnamed temporary file, so memory stays flat either way.
  struct stat info;
  if (fstat(fileno(file_), &info) != 0) Fail(name_, std::strerror(errno));
  if (S_ISREG(info.st_mode)) source_ = std::pair{info.st_dev, info.st_ino};
  if (!S_ISREG(info.st_mode)) {
    std::FILE* copy = TemporaryFile(name_);
    for (std::size_t n; (n = std::fread(raw_.get(), 1, kChunk, file_)) > 0;) {
      if (std::fwrite(raw_.get(), 1, n, copy) != n) {
        const std::string why = std::strerror(errno);
        std::fclose(copy);
        Fail(name_, "cannot copy to a temporary file: " + why);
      }
    }
    if (std::ferror(file_)) Fail(name_, std::strerror(errno));
    if (ownsFile_) std::fclose(file_);
    file_ = copy;
    ownsFile_ = true;
    std::rewind(file_);
  }

  Utf8Checker checker;
  bool valid = true;
  for (std::size_t n; valid && (n = std::fread(raw_.get(), 1, kChunk, file_)) > 0;) {
    valid = checker.Feed(reinterpret_cast<unsigned char*>(raw_.get()), n);
  }
  if (std::ferror(file_)) Fail(name_, std::strerror(errno));
  valid = valid && checker.Complete();
  std::rewind(file_);

  if (valid) {
    char bom[3];
    if (std::fread(bom, 1, 3, file_) != 3 || std::memcmp(bom, "\xEF\xBB\xBF", 3) != 0) {
      std::rewind(file_);
    }
  } else {
    converter_ = iconv_open("UTF-8", "GB18030");
    if (converter_ == reinterpret_cast<iconv_t>(-1)) Fail(name_, "GB18030 is not available here");
  }
}

Utf8Input::~Utf8Input() {
  if (IsGb18030()) iconv_close(converter_);
  if (ownsFile_) std::fclose(file_);
}

std::size_t Utf8Input::ReadRaw(char* buffer, std::size_t size) {
  const std::size_t n = std::fread(buffer, 1, size, file_);
  if (n == 0 && std::ferror(file_)) Fail(name_, std::strerror(errno));
  return n;
}

std::size_t Utf8Input::Read(char* buffer, std::size_t size) {
  if (!IsGb18030()) return ReadRaw(buffer, size);
  // A GB18030 character is at most 4 bytes and becomes at most 4 in UTF-8.
  const std::size_t want = size / 2;
  std::string raw = std::move(pending_);
  pending_.clear();
  const std::size_t kept = raw.size();
  raw.resize(kept + want);
  raw.resize(kept + ReadRaw(raw.data() + kept, want));
  if (raw.empty()) return 0;

  char* in = raw.data();
  std::size_t inLeft = raw.size();
  char* out = buffer;
  std::size_t outLeft = size;
  if (iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    if (errno != EINVAL || std::feof(file_)) Fail(name_, "neither UTF-8 nor GB18030 text");
    pending_.assign(in, inLeft);  // a character cut at the chunk's end
  }
  const std::size_t produced = size - outLeft;
  if (produced == 0 && !pending_.empty()) return Read(buffer, size);
  return produced;
}

}  // namespace linelist
