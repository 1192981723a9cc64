#include "linelist/file/file_stamp.h"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace linelist {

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
  return stamp;
}

bool ChangedSince(const FileStamp& then, const FileStamp& now) {
  return now.exists && now != then;
}

bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.exists && b.exists && a.id == b.id;
}

std::string StampText(const FileStamp& stamp) {
  if (!stamp.exists) return "none";
  std::ostringstream text;
  text << stamp.id.volume << ' ' << stamp.id.index << ' ' << stamp.size << ' ' << stamp.modified;
  return text.str();
}

std::optional<FileStamp> StampFromText(std::string_view text) {
  if (text == "none") return FileStamp{};
  std::istringstream in{std::string(text)};
  FileStamp stamp;
  stamp.exists = true;
  in >> stamp.id.volume >> stamp.id.index >> stamp.size >> stamp.modified;
  if (!in || !(in >> std::ws).eof()) return std::nullopt;
  return stamp;
}

}  // namespace linelist
