#include "linelist/document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "linelist/csv_reader.h"
#include "linelist/input.h"
#include "linelist/writers.h"
#include "quantities/quantities.h"

namespace linelist {

namespace {

constexpr std::string_view kProjectColumn = "project";
constexpr std::string_view kTotalSuffix = " total";

bool SameName(std::string_view header, std::string_view name) {
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  while (!header.empty() && header.back() == ' ') header.remove_suffix(1);
  if (header.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = header[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  return true;
}

std::vector<std::string> NewHeader() {
  std::vector<std::string> header;
  header.emplace_back(ColumnName(Column::Kind));
  header.emplace_back("line");
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    if (static_cast<Column>(c) != Column::Kind) {
      header.emplace_back(ColumnName(static_cast<Column>(c)));
    }
  }
  header.emplace_back("notes");
  return header;
}

}  // namespace

std::vector<int> InputColumns(std::span<const std::string_view> header) {
  std::vector<int> inputs;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const bool result = std::any_of(kResultColumns.begin(), kResultColumns.end(),
                                    [&](std::string_view name) { return header[i] == name; });
    if (!result) inputs.push_back(static_cast<int>(i));
  }
  return inputs;
}

bool IsTotalsRow(const Layout& layout, std::span<const std::string_view> inputs) {
  const int kind = layout[Column::Kind];
  if (kind < 0 || static_cast<std::size_t>(kind) >= inputs.size()) return false;
  const std::string_view label = inputs[kind];
  if (label.size() <= kTotalSuffix.size() || !label.ends_with(kTotalSuffix)) return false;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (static_cast<int>(i) != kind && !inputs[i].empty()) return false;
  }
  return true;
}

std::string TotalsLabel(Kind kind) {
  return std::string(KindName(kind)) + std::string(kTotalSuffix);
}

Document::Document(char decimalSeparator) : Document(NewHeader(), decimalSeparator) {}

Document::Document(std::vector<std::string> header, char decimalSeparator)
    : separator_(decimalSeparator), header_(std::move(header)), layout_(LayoutOf(header_)) {}

Document Document::Read(const std::string& path, char decimalSeparator) {
  Utf8Input input(path);
  CsvReader reader;
  Document document('.');
  bool haveHeader = false;
  std::size_t fileWidth = 0;
  std::vector<int> inputs;  // where each of the document's columns is in the file
  int project = -1;         // where the project column is in the file
  std::vector<std::string_view> fields;
  reader.ReadAll(input, [&](long, std::span<const std::string_view> record) {
    if (!haveHeader) {
      fileWidth = record.size();
      std::vector<std::string> header;
      int projectColumn = -1;
      for (int i : InputColumns(record)) {
        if (project < 0 && SameName(record[i], kProjectColumn)) {
          project = i;
          projectColumn = static_cast<int>(header.size());
          continue;
        }
        inputs.push_back(i);
        header.emplace_back(record[i]);
      }
      document = Document(std::move(header), decimalSeparator);
      document.projectColumn_ = projectColumn;
      haveHeader = true;
      return;
    }
    const auto field = [&](int i) {
      return i >= 0 && static_cast<std::size_t>(i) < record.size() ? record[i] : std::string_view();
    };
    fields.clear();
    for (int i : inputs) fields.push_back(field(i));
    if (field(project).empty() && IsTotalsRow(document.layout_, fields)) return;
    if (document.project_.empty()) document.project_ = field(project);
    // Fields past the header's end are kept, under columns without a name.
    for (std::size_t i = fileWidth; i < record.size(); ++i) fields.push_back(record[i]);
    if (fields.size() > document.header_.size()) document.header_.resize(fields.size());
    document.rows_.emplace_back().fields.assign(fields.begin(), fields.end());
  });
  if (!haveHeader) throw std::runtime_error("no header line");

  std::deque<Row>& rows = document.rows_;
  // The line an empty list writes to hold its project name is no line.
  if (project >= 0 && rows.size() == 1 &&
      std::all_of(rows[0].fields.begin(), rows[0].fields.end(),
                  [](const std::string& f) { return f.empty(); })) {
    rows.clear();
  }
  for (Row& row : rows) {
    row.fields.resize(document.header_.size());
    document.Compute(row);
    document.Count(row, +1);
  }
  return document;
}

void Document::Write(Writer& writer) const {
  const bool project = !project_.empty() || projectColumn_ >= 0;
  const std::size_t at =
      projectColumn_ >= 0 ? std::min<std::size_t>(projectColumn_, header_.size()) : header_.size();
  const std::size_t width = header_.size() + (project ? 1 : 0);
  std::vector<Cell> cells;
  const auto inputs = [&](auto cellOf, std::string_view projectCell) {
    cells.clear();
    for (std::size_t i = 0; i < header_.size(); ++i) {
      if (project && i == at) cells.push_back({projectCell});
      cells.push_back(cellOf(i));
    }
    if (project && at == header_.size()) cells.push_back({projectCell});
  };

  inputs([&](std::size_t i) { return Cell{header_[i]}; }, kProjectColumn);
  for (std::string_view name : kResultColumns) cells.push_back({name});
  writer.Row(cells, RowStyle::Header);

  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    inputs([&](std::size_t i) { return Cell{row.fields[i]}; },
           r == 0 ? std::string_view(project_) : std::string_view());
    const Results& x = row.results;
    cells.push_back({x.equivalentDiameter, true, -1});
    cells.push_back({x.nozzleArea, true, 3});
    cells.push_back({x.nozzleVolume, true, 3});
    cells.push_back({x.anticorrosionArea, true});
    cells.push_back({x.insulationSurface, true});
    cells.push_back({x.insulationVolume, true});
    const std::string error = x.error.empty() ? std::string() : x.errorColumn + ": " + x.error;
    cells.push_back({error});
    writer.Row(cells, RowStyle::Body);
  }
  // With no line to hold it, the project name gets a line of its own.
  if (rows_.empty() && !project_.empty()) {
    inputs([&](std::size_t) { return Cell{}; }, project_);
    cells.resize(width + kResultColumns.size());
    writer.Row(cells, RowStyle::Body);
  }

  const std::vector<KindTotals> totals = Totals();
  const int kindColumn =
      layout_[Column::Kind] + (project && at <= std::size_t(layout_[Column::Kind]) ? 1 : 0);
  for (const KindTotals& t : totals) {
    const std::string label = TotalsLabel(t.kind);
    cells.assign(width + kResultColumns.size(), Cell{});
    cells[kindColumn] = {label};
    for (std::size_t i = 0; i < 3; ++i) cells[width + 3 + i] = {t.shown[i], true};
    const std::string error = t.error.empty() ? "" : t.errorColumn + ": " + t.error;
    cells.back() = {error};
    writer.Row(cells, RowStyle::Totals);
  }
  writer.Finish();
}

std::string Document::CsvText() const {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&data, &size);
  if (memory == nullptr) throw std::bad_alloc();
  std::string text;
  try {
    CsvWriter writer(memory, "memory", true);
    Write(writer);
    std::fclose(memory);
    memory = nullptr;
    text.assign(data, size);
  } catch (...) {
    if (memory != nullptr) std::fclose(memory);
    std::free(data);
    throw;
  }
  std::free(data);
  return text;
}

int Document::AddColumn(std::string name) {
  std::vector<std::string> header = header_;
  header.push_back(std::move(name));
  Relayout(std::move(header));
  return static_cast<int>(header_.size() - 1);
}

void Document::RemoveLastColumn() {
  Relayout(std::vector<std::string>(header_.begin(), header_.end() - 1));
}

void Document::Relayout(std::vector<std::string> header) {
  layout_ = LayoutOf(header);  // throws before anything changed
  header_ = std::move(header);
  for (Row& row : rows_) {
    Count(row, -1);
    row.fields.resize(header_.size());
    Compute(row);
    Count(row, +1);
  }
}

void Document::SetField(std::size_t row, std::size_t column, std::string text) {
  Row& r = rows_[row];
  Count(r, -1);
  r.fields[column] = std::move(text);
  Compute(r);
  Count(r, +1);
}

void Document::InsertRows(std::size_t row, std::vector<std::vector<std::string>> lines) {
  std::vector<Row> added(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    added[i].fields = std::move(lines[i]);
    added[i].fields.resize(header_.size());
    Compute(added[i]);
    Count(added[i], +1);
  }
  rows_.insert(rows_.begin() + row, std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()));
}

std::vector<std::vector<std::string>> Document::RemoveRows(std::size_t row, std::size_t count) {
  std::vector<std::vector<std::string>> removed;
  for (std::size_t i = row; i < row + count; ++i) {
    Count(rows_[i], -1);
    removed.push_back(std::move(rows_[i].fields));
  }
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  return removed;
}

void Document::MoveRow(std::size_t from, std::size_t to) {
  if (from < to) {
    std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
  } else if (to < from) {
    std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
  }
}

std::vector<KindTotals> Document::Totals() const {
  std::vector<KindTotals> out;
  for (const KindNaming& k : Kinds()) {
    for (const auto& [kind, sums] : sums_) {
      if (kind != k.kind || sums.lines == 0) continue;
      KindTotals t;
      t.kind = kind;
      t.lines = sums.lines;
      TotalsRow row = ShowTotals(sums.hundredths, separator_);
      t.shown = std::move(row.shown);
      t.errorColumn = std::move(row.errorColumn);
      t.error = std::move(row.error);
      out.push_back(std::move(t));
    }
  }
  return out;
}

void Document::Compute(Row& row) {
  row.results = linelist::Compute(layout_, row.fields, separator_);
}

void Document::Count(const Row& row, int sign) {
  if (!row.results.error.empty()) errors_ += sign;
  if (!row.results.error.empty() || row.results.kind == Kind::None) return;
  Sums& sums = SumsOf(row.results.kind);
  sums.lines += sign;
  for (std::size_t i = 0; i < 3; ++i) sums.hundredths[i] += sign * row.results.hundredths[i];
}

Document::Sums& Document::SumsOf(Kind kind) {
  for (auto& [k, sums] : sums_) {
    if (k == kind) return sums;
  }
  return sums_.emplace_back(kind, Sums{}).second;
}

}  // namespace linelist
