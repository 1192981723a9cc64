#include "linelist/file/column_map.h"

#include "linelist/file/csv_reader.h"
#include "linelist/file/input.h"
#include "linelist/file/list_file.h"
#include "linelist/words/columns.h"

namespace linelist {

namespace {

// What an ignored column's header gets when it would name a column.
constexpr std::string_view kIgnoredMark = "（忽略）";

// Whether a header names the target: the same known column, read as DN sizes
// or not alike, or the same free column.
bool Names(std::string_view header, std::string_view target) {
  const std::optional<Column> column = ColumnNamed(target);
  if (column) {
    return ColumnNamed(header) == column && NamesNominalSizes(header) == NamesNominalSizes(target);
  }
  const std::optional<std::string_view> free = FreeColumnNamed(target);
  return free && !ColumnNamed(header) && FreeColumnNamed(header) == free;
}

// Stops the preview once it has its lines.
struct Enough {};

}  // namespace

std::vector<MapTarget> MapTargets() {
  std::vector<MapTarget> targets;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const std::string_view name = ColumnName(static_cast<Column>(c));
    targets.push_back({std::string(name), SheetCaption(name)});
    if (static_cast<Column>(c) == Column::Diameter) {
      targets.push_back({"公称直径", std::string(kNominalCaption)});
    }
  }
  for (std::string_view free : SheetFreeColumns()) {
    targets.push_back({std::string(free), SheetCaption(free)});
  }
  return targets;
}

std::string GuessTarget(std::string_view header) {
  for (const MapTarget& target : MapTargets()) {
    if (Names(header, target.name)) return target.name;
  }
  return {};
}

std::vector<std::string> MappedHeader(std::span<const std::string> header,
                                      std::span<const std::string> targets) {
  std::vector<std::string> mapped;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string target = i < targets.size() ? targets[i] : std::string();
    const bool read = ColumnNamed(header[i]) || FreeColumnNamed(header[i]);
    if (target.empty()) {
      mapped.push_back(read ? header[i] + std::string(kIgnoredMark) : header[i]);
    } else {
      // A mapped file is read in the sheet, so it is a Chinese list: saved,
      // it keeps the sheet's captions, results and errors in Chinese.
      mapped.push_back(Names(header[i], target) ? header[i] : HeaderIn(target, Language::Chinese));
    }
  }
  return mapped;
}

std::vector<std::vector<std::string>> PreviewLines(const std::string& path, std::size_t count) {
  Utf8Input input(path);
  CsvReader reader;
  std::vector<std::vector<std::string>> lines;
  try {
    reader.ReadAll(input, [&](long, std::span<const std::string_view> record) {
      if (lines.size() > count) throw Enough{};
      lines.emplace_back(record.begin(), record.end());
    });
  } catch (const Enough&) {
  }
  return lines;
}

}  // namespace linelist
