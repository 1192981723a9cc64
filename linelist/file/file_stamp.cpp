#include "linelist/file/file_stamp.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace linelist {

namespace {

// FNV-1a over the file's bytes; nothing when it cannot be read whole.
std::optional<std::uint64_t> HashOf(const std::string& path) {
  platform::FileKind kind;
  std::string why;
  std::FILE* file = platform::OpenToRead(path, true, &kind, &why);
  if (file == nullptr) return std::nullopt;
  std::uint64_t hash = 14695981039346656037ull;
  std::vector<unsigned char> buffer(1 << 16);
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
  }
  const bool whole = std::ferror(file) == 0;
  std::fclose(file);
  if (!whole) return std::nullopt;
  return hash;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  platform::Target target;
  std::string why;
  if (!platform::Inspect(path, &target, &why) || !target.exists) return stamp;
  std::error_code error;
  const std::filesystem::path name(std::u8string(path.begin(), path.end()));
  const auto size = std::filesystem::file_size(name, error);
  if (error) return stamp;
  const auto modified = std::filesystem::last_write_time(name, error);
  if (error) return stamp;
  stamp.exists = true;
  stamp.id = target.id;
  stamp.size = size;
  stamp.modified = static_cast<std::int64_t>(modified.time_since_epoch().count());
  stamp.contents = HashOf(path);
  return stamp;
}

bool ChangedSince(const FileStamp& then, const FileStamp& now) {
  if (!now.exists) return false;
  if (!then.exists || then.id != now.id || then.size != now.size || then.modified != now.modified) {
    return true;
  }
  return then.contents && now.contents && *then.contents != *now.contents;
}

bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.exists && b.exists && a.id == b.id;
}

std::string StampText(const FileStamp& stamp) {
  if (!stamp.exists) return "none";
  std::ostringstream text;
  text << stamp.id.volume << ' ' << stamp.id.index << ' ' << stamp.size << ' ' << stamp.modified;
  if (stamp.contents) text << ' ' << *stamp.contents;
  return text.str();
}

std::optional<FileStamp> StampFromText(std::string_view text) {
  if (text == "none") return FileStamp{};
  std::istringstream in{std::string(text)};
  FileStamp stamp;
  stamp.exists = true;
  in >> stamp.id.volume >> stamp.id.index >> stamp.size >> stamp.modified;
  if (!in) return std::nullopt;
  if (!(in >> std::ws).eof()) {
    std::uint64_t contents;
    if (!(in >> contents) || !(in >> std::ws).eof()) return std::nullopt;
    stamp.contents = contents;
  }
  return stamp;
}

}  // namespace linelist
