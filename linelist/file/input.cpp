#include "linelist/file/input.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "linelist/file/csv_reader.h"

namespace linelist {
namespace {

constexpr std::size_t kChunk = 1 << 16;

// The high bit of each byte of a word read eight bytes at a time: none is set
// in ASCII.
constexpr std::uint64_t kHighBits = 0x8080808080808080;

[[noreturn]] void Fail(const std::string& name, const std::string& what,
                       platform::Trouble trouble = platform::Trouble::Other) {
  throw ReadError(name, what, trouble);
}

// After a function of platform/ failed.
[[noreturn]] void FailedHere(const std::string& name, const std::string& why) {
  Fail(name, why, platform::LastTrouble());
}

// After the C library failed.
[[noreturn]] void FailedErrno(const std::string& name) {
  const int error = errno;
  Fail(name, std::strerror(error), platform::TroubleOfErrno(error));
}

// UTF-8 read in pieces: shortest forms only, no surrogates, nothing above
// U+10FFFF. Counts physical lines (LF, CRLF or a lone CR end one), the valid
// multibyte characters and the invalid sequences, each of which it can
// replace with U+FFFD.
class Utf8Scan {
 public:
  void Feed(const unsigned char* p, std::size_t n, std::string* out) {
    std::size_t i = 0;
    while (i < n) {
      // Eight ASCII bytes at a time between characters: nearly every byte of
      // a line list is one, and only the line ends among them count.
      if (needed_ == 0) {
        for (std::uint64_t word; i + 8 <= n; i += 8) {
          std::memcpy(&word, p + i, 8);
          if ((word & kHighBits) != 0) break;
          CountLineEnds(word);
          if (out != nullptr) out->append(reinterpret_cast<const char*>(p + i), 8);
        }
        if (i == n) break;
      }
      Byte(p[i++], out);
    }
  }
  void Finish(std::string* out) {
    if (!partial_.empty()) Invalid(out);
  }
  long valid = 0;    // multibyte characters
  long invalid = 0;  // sequences that are no character
  std::vector<long> badLines;

 private:
  void Byte(unsigned char c, std::string* out) {
    if (needed_ > 0) {
      if (c >= low_ && c <= high_) {
        partial_ += static_cast<char>(c);
        low_ = 0x80;
        high_ = 0xBF;
        if (--needed_ == 0) {
          ++valid;
          if (out != nullptr) *out += partial_;
          partial_.clear();
        }
        return;
      }
      Invalid(out);  // and c starts afresh
    }
    if (c < 0x80) {
      if (c == '\r' || (c == '\n' && !afterCr_)) ++line_;
      afterCr_ = c == '\r';
      if (out != nullptr) *out += static_cast<char>(c);
      return;
    }
    afterCr_ = false;
    low_ = 0x80;
    high_ = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      needed_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      needed_ = 2;
      low_ = c == 0xE0 ? 0xA0 : 0x80;
      high_ = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      needed_ = 3;
      low_ = c == 0xF0 ? 0x90 : 0x80;
      high_ = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      partial_ = static_cast<char>(c);
      Invalid(out);
      return;
    }
    partial_ = static_cast<char>(c);
  }

  static constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

  // The high bit of each byte of an ASCII word that equals c.
  static std::uint64_t Equal(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (c * 0x0101010101010101);
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
  }

  // How many bytes a mask of high bits marks; popcount is no single
  // instruction on every x86-64.
  static int Count(std::uint64_t mask) {
    return static_cast<int>(((mask >> 7) * 0x0101010101010101) >> 56);
  }

  // Eight ASCII bytes, little-endian: a CR ends a line, and so does an LF
  // unless a CR comes just before it.
  void CountLineEnds(std::uint64_t word) {
    const std::uint64_t cr = Equal(word, '\r');
    const std::uint64_t lf = Equal(word, '\n');
    if ((cr | lf) == 0) {
      afterCr_ = false;
      return;
    }
    const std::uint64_t crBefore = cr << 8 | (afterCr_ ? 0x80 : 0);
    line_ += Count(cr) + Count(lf & ~crBefore);
    afterCr_ = (cr >> 63) != 0;
  }

  void Invalid(std::string* out) {
    ++invalid;
    if (badLines.empty() || badLines.back() != line_) badLines.push_back(line_);
    if (out != nullptr) *out += "\xEF\xBF\xBD";
    partial_.clear();
    needed_ = 0;
    low_ = 0x80;
    high_ = 0xBF;
  }

  int needed_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
  std::string partial_;
  long line_ = 1;
  bool afterCr_ = false;
};

// Whether every byte of the file is ASCII, as most line lists are: then
// nothing more need be known of its encoding. Reads from where the file
// stands up to its first other byte, eight bytes at a time, and rewinds it.
bool AllAscii(std::FILE* file, char* buffer, const std::string& name) {
  bool ascii = true;
  for (std::size_t n; ascii && (n = std::fread(buffer, 1, kChunk, file)) > 0;) {
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= n; i += 8) {
      std::memcpy(&word, buffer + i, 8);
      high |= word;
    }
    for (; i < n; ++i) high |= static_cast<unsigned char>(buffer[i]);
    ascii = (high & kHighBits) == 0;
  }
  if (std::ferror(file)) FailedErrno(name);
  std::rewind(file);
  return ascii;
}

// An unnamed temporary file, gone when closed.
std::FILE* TemporaryFile(const std::string& name) {
  std::string folder, why;
  std::FILE* file = platform::UnnamedTemporaryFile(&folder, &why);
  if (file == nullptr) Fail(name, "cannot copy to a temporary file in " + folder + ": " + why);
  return file;
}

// Where a pipe's records end, as the CSV reader will find them, to copy no
// more of it than the reader takes: /dev/zero through a pipe would fill the
// disk. Raw bytes are counted: a record's UTF-8 is at least three quarters
// as long (GB18030's longest characters shrink so), so a record of more raw
// bytes than this is one the reader refuses.
class RecordSpan {
 public:
  static constexpr std::size_t kMaxRaw = CsvReader::kMaxRecord / 3 * 4 + 8;

  // False once a record is longer than any the reader takes.
  bool Feed(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = p[i];
      if (bytes_ == 0) start = line_;
      ++bytes_;
      if (c == '"') {
        quoted_ = !quoted_;  // a doubled quote inside quotes flips it twice
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' || !afterCr_) ++line_;
        if (!quoted_) bytes_ = 0;
      }
      afterCr_ = c == '\r';
      if (bytes_ > kMaxRaw) return false;
    }
    return true;
  }
  long start = 1;  // the line the record being read starts on

 private:
  long line_ = 1;
  std::size_t bytes_ = 0;
  bool quoted_ = false;
  bool afterCr_ = false;
};

}  // namespace

struct Utf8Input::Cleaner {
  Utf8Scan scan;
};

Utf8Input::Utf8Input(const std::string& path, Encoding encoding, std::size_t chunk,
                     bool regularOnly)
    : name_(path == "-" ? "standard input" : path),
      chunk_(chunk == 0 ? 1 : chunk),
      raw_(new char[std::max(chunk_, kChunk)]) {
  try {
    Open(path, regularOnly);
    // The encoding is known only once every byte was seen: a pipe is first
    // copied to an unnamed temporary file, so memory stays flat either way.
    std::string why;
    if (!platform::RegularFileIdentity(file_, &source_, &why)) FailedHere(name_, why);
    if (!source_) CopyStream();
    Detect(encoding);
  } catch (...) {
    if (ownsFile_) std::fclose(file_);  // no destructor runs
    throw;
  }
}

void Utf8Input::Detect(Encoding encoding) {
  bool gb18030 = encoding == Encoding::Gb18030;
  if (!gb18030 && !AllAscii(file_, raw_.get(), name_)) {
    Utf8Scan scan;
    for (std::size_t n; (n = std::fread(raw_.get(), 1, kChunk, file_)) > 0;) {
      scan.Feed(reinterpret_cast<unsigned char*>(raw_.get()), n, nullptr);
    }
    if (std::ferror(file_)) FailedErrno(name_);
    scan.Finish(nullptr);
    std::rewind(file_);
    // GB18030 text makes a valid UTF-8 character by chance for about one in
    // ten of its characters and an invalid sequence for nearly all others: a
    // few stray bytes among four times as many UTF-8 characters are strays.
    const bool looksUtf8 = scan.invalid == 0 || scan.invalid * 4 <= scan.valid;
    gb18030 = encoding == Encoding::Detect && !looksUtf8;
    if (!gb18030 && scan.invalid > 0) {
      badLines_ = std::move(scan.badLines);
      cleaner_ = std::make_unique<Cleaner>();
    }
  }
  if (!gb18030) {
    char bom[3];
    if (std::fread(bom, 1, 3, file_) != 3 || std::memcmp(bom, "\xEF\xBB\xBF", 3) != 0) {
      std::rewind(file_);
    }
  } else {
    try {
      decoder_ = std::make_unique<platform::Gb18030Decoder>();
    } catch (const std::runtime_error& e) {
      Fail(name_, e.what());
    }
  }
}

void Utf8Input::Open(const std::string& path, bool regularOnly) {
  platform::FileKind kind = platform::FileKind::Regular;
  std::string why;
  if (path == "-") {
    file_ = stdin;
    if (!platform::KindOf(file_, &kind, &why)) FailedHere(name_, why);
  } else {
    file_ = platform::OpenToRead(path, regularOnly, &kind, &why);
    if (file_ == nullptr && !why.empty()) FailedHere(name_, why);
    ownsFile_ = file_ != nullptr;
  }
  using platform::FileKind;
  if (kind == FileKind::Regular || (kind == FileKind::Stream && !regularOnly)) return;
  const char* what = kind == FileKind::Device   ? "a device, not a file"
                     : kind == FileKind::Folder ? "a folder, not a file"
                                                : "a pipe or socket, not a regular file";
  throw NotAFile(name_ + ": " + what, kind);
}

void Utf8Input::CopyStream() {
  std::FILE* copy = TemporaryFile(name_);
  RecordSpan span;
  for (std::size_t n; (n = std::fread(raw_.get(), 1, kChunk, file_)) > 0;) {
    const bool fits = span.Feed(raw_.get(), n);
    if (!fits || std::fwrite(raw_.get(), 1, n, copy) != n) {
      const std::string why = std::strerror(errno);
      std::fclose(copy);
      if (!fits) throw RecordTooLong(span.start);
      Fail(name_, "cannot copy to a temporary file: " + why);
    }
  }
  if (std::ferror(file_)) {
    std::fclose(copy);
    FailedErrno(name_);
  }
  if (ownsFile_) std::fclose(file_);
  file_ = copy;
  ownsFile_ = true;
  std::rewind(file_);
}

bool Utf8Input::BadLineIn(long first, long last) const {
  const auto at = std::lower_bound(badLines_.begin(), badLines_.end(), first);
  return at != badLines_.end() && *at <= last;
}

Utf8Input::~Utf8Input() {
  if (ownsFile_) std::fclose(file_);
}

std::size_t Utf8Input::ReadRaw(char* buffer, std::size_t size) {
  const std::size_t n = std::fread(buffer, 1, size, file_);
  if (n == 0 && std::ferror(file_)) FailedErrno(name_);
  return n;
}

std::size_t Utf8Input::Read(char* buffer, std::size_t size) {
  if (!IsGb18030() && cleaner_ == nullptr) return ReadRaw(buffer, std::min(size, chunk_));
  while (taken_ == converted_.size()) {
    converted_.clear();
    taken_ = 0;
    if (!Fill()) return 0;
  }
  const std::size_t n = std::min(size, converted_.size() - taken_);
  std::memcpy(buffer, converted_.data() + taken_, n);
  taken_ += n;
  return n;
}

bool Utf8Input::Fill() {
  const std::size_t n = ReadRaw(raw_.get(), chunk_);
  if (cleaner_ != nullptr) {
    if (n == 0) {
      cleaner_->scan.Finish(&converted_);
      return !converted_.empty();
    }
    cleaner_->scan.Feed(reinterpret_cast<unsigned char*>(raw_.get()), n, &converted_);
    return true;
  }
  if (n == 0) {
    if (!pending_.empty()) Fail(name_, "neither UTF-8 nor GB18030 text");
    return false;
  }
  pending_.append(raw_.get(), n);
  const auto used = decoder_->Decode(pending_.data(), pending_.size(), &converted_);
  if (!used) Fail(name_, "neither UTF-8 nor GB18030 text");
  pending_.erase(0, *used);  // keeps a character cut at the chunk's end
  return true;
}

}  // namespace linelist
