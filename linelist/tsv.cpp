#include "linelist/tsv.h"

#include "linelist/compute.h"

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

bool PastedColumns(const std::vector<std::string>& header,
                   const std::vector<std::vector<std::string>>& block,
                   const std::vector<int>& inOrder, std::vector<int>& target) {
  target.clear();
  if (block.empty()) return false;
  bool named = false;
  for (const std::string& cell : block.front()) {
    int found = -1;
    const std::optional<Column> known = ColumnNamed(cell);
    for (std::size_t i = 0; i < header.size() && found < 0; ++i) {
      if ((!cell.empty() && (header[i] == cell || SheetCaption(header[i]) == cell)) ||
          (known && ColumnNamed(header[i]) == known)) {
        found = static_cast<int>(i);
      }
    }
    named = named || found >= 0;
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
