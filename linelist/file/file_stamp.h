#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace linelist {

// What a file on disk was at one moment: which file it is, its size and when
// it last changed. Taken when a list is read or saved, it tells later whether
// someone else has changed the file since.
struct FileStamp {
  bool exists = false;
  platform::FileId id;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // the file clock's ticks since its epoch
  // A hash of the contents: on a file system that keeps times to a second or
  // two (FAT), a same-size change within that time shows only here. None in a
  // stamp kept by an earlier version.
  std::optional<std::uint64_t> contents;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file at path now, following symbolic links; exists is false when there
// is none or it cannot be looked at.
FileStamp StampOf(const std::string& path);

// Whether writing over the file now would lose what someone else wrote to it
// after then was taken: it exists and is no longer the file stamped then, by
// its identity, size, time or contents (a file that has gone loses nothing
// when written again).
bool ChangedSince(const FileStamp& then, const FileStamp& now);

// Whether two stamps are of one file, whatever names it was reached by.
bool SameFile(const FileStamp& a, const FileStamp& b);

// One line of text to keep a stamp in, and back; nothing for text that is none.
std::string StampText(const FileStamp& stamp);
std::optional<FileStamp> StampFromText(std::string_view text);

}  // namespace linelist
