#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A file that is no line list (no kind column, or columns of words this
// program does not know) read as one: the user says which column is what
// and which kind the lines without one are. The file itself is not changed.
namespace linelist {

// What a column may be taken for: a known column, a free one (`line`,
// `notes`) or a diameter of DN sizes, by the header it is given and the
// sheet's caption; or, with an empty name, nothing: the column is kept but
// not read.
struct MapTarget {
  std::string name;
  std::string caption;
};
std::vector<MapTarget> MapTargets();

// The target a header cell names already (its name among MapTargets), empty
// for none.
std::string GuessTarget(std::string_view header);

// The header the file's columns get, one target name each: a column keeps its
// own header where that names its target already (外径 stays 外径) and takes
// the target's name where not; an ignored column whose header would be read
// is marked as ignored.
std::vector<std::string> MappedHeader(std::span<const std::string> header,
                                      std::span<const std::string> targets);

// How a file that is no line list is read: the header each of its columns
// gets, and the kind (its caption or name) of the lines that give none.
struct ColumnMapping {
  std::vector<std::string> header;
  std::string kind;
};

// The header and up to count lines after it, as the file has them. Throws
// as Document::Read does for a file that cannot be read.
std::vector<std::vector<std::string>> PreviewLines(const std::string& path, std::size_t count);

}  // namespace linelist
