#include "linelist/document/tsv.h"

#include <algorithm>

#include "linelist/lines/compute.h"
#include "linelist/words/numbers.h"
#include "linelist/words/pipe_series.h"

namespace linelist {

std::vector<std::vector<std::string>> ParseTsv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string cell;
  bool quoted = false;
  bool cellStarted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"' && !cellStarted) {
      quoted = true;
      cellStarted = true;
    } else if (c == '\t') {
      record.push_back(std::move(cell));
      cell.clear();
      cellStarted = false;
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      record.push_back(std::move(cell));
      records.push_back(std::move(record));
      record.clear();
      cell.clear();
      cellStarted = false;
    } else {
      cell += c;
      cellStarted = true;
    }
  }
  if (cellStarted || !record.empty() || !cell.empty()) {
    record.push_back(std::move(cell));
    records.push_back(std::move(record));
  }
  return records;
}

std::string FormatTsv(const std::vector<std::vector<std::string>>& records) {
  std::string out;
  for (const std::vector<std::string>& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += '\t';
      const std::string& cell = record[i];
      if (cell.find_first_of("\t\"\r\n") == std::string::npos) {
        out += cell;
        continue;
      }
      out += '"';
      for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
      }
      out += '"';
    }
    out += '\n';
  }
  return out;
}

namespace {

bool IsFigure(std::string_view cell) {
  for (const char separator : {'.', ','}) {
    try {
      ParseListNumber(cell, separator);
      return true;
    } catch (const quantities::Error&) {
    }
  }
  std::string buffer;
  return NominalOf(HalfWidth(cell, buffer), false).has_value();
}

}  // namespace

bool LooksLikeHeader(const std::vector<std::vector<std::string>>& block) {
  if (block.size() < 2) return false;
  const std::vector<std::string>& first = block.front();
  bool words = false;
  for (const std::string& cell : first) {
    if (Trimmed(cell).empty()) continue;
    if (IsFigure(cell) || KindNamed(cell) != Kind::None) return false;
    words = true;
  }
  if (!words) return false;
  for (std::size_t r = 1; r < block.size(); ++r) {
    for (std::size_t c = 0; c < block[r].size() && c < first.size(); ++c) {
      if (!Trimmed(first[c]).empty() && IsFigure(block[r][c])) return true;
    }
  }
  return false;
}

std::optional<std::string> PastedCell(std::string_view pastedHeader, std::string_view listHeader,
                                      std::string cell) {
  if (ColumnNamed(pastedHeader) != Column::Diameter ||
      ColumnNamed(listHeader) != Column::Diameter ||
      NamesNominalSizes(pastedHeader) == NamesNominalSizes(listHeader)) {
    return cell;
  }
  std::string buffer;
  const std::string_view half = Trimmed(HalfWidth(cell, buffer));
  // Words stay words; a DN size is one either way.
  const bool figure = !half.empty() && half[0] >= '0' && half[0] <= '9';
  if (!figure || NominalOf(half, false)) return cell;
  // A column of DN sizes reads every figure as one: millimetres have no place
  // there.
  if (NamesNominalSizes(listHeader)) return std::nullopt;
  // A figure that is no DN size (57.5) is refused as the file would refuse
  // it, never read as millimetres.
  return "DN" + std::string(Trimmed(cell));
}

bool PastedColumns(const std::vector<std::string>& header,
                   const std::vector<std::vector<std::string>>& block,
                   const std::vector<int>& inOrder, std::vector<int>& target) {
  target.clear();
  if (block.empty()) return false;
  bool named = false;
  for (const std::string& cell : block.front()) {
    int found = -1;
    const std::optional<Column> known = ColumnNamed(cell);
    // 名称 and 位号 may both name the line: the first takes its column.
    const std::optional<std::string_view> free = known ? std::nullopt : FreeColumnNamed(cell);
    for (std::size_t i = 0; i < header.size() && found < 0; ++i) {
      const bool taken =
          std::find(target.begin(), target.end(), static_cast<int>(i)) != target.end();
      if ((!cell.empty() && (header[i] == cell || SheetCaption(header[i]) == cell)) ||
          (known && ColumnNamed(header[i]) == known) ||
          (free && !taken && FreeColumnNamed(header[i]) == free)) {
        found = static_cast<int>(i);
      }
    }
    named = named || found >= 0 || known || free;
    target.push_back(found);
  }
  if (named) return true;
  target.clear();
  for (std::size_t i = 0; i < block.front().size(); ++i) {
    target.push_back(i < inOrder.size() ? inOrder[i] : -1);
  }
  return false;
}

}  // namespace linelist
