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

constexpr std::string_view kTotalSuffix = " total";

struct PropertyNaming {
  Property property;
  std::string_view name, caption;
};
constexpr PropertyNaming kProperties[] = {
    {Property::Project, "project", {}},
    {Property::DefaultEdition, "default_edition", "默认定额版本"},
    {Property::DefaultHeadFactor, "default_head_factor", "默认封头系数"},
};

// The default properties in the order of a rule's parts: edition, head factor.
constexpr Property kDefaultProperties[] = {Property::DefaultEdition, Property::DefaultHeadFactor};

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

std::string_view PropertyName(Property property) {
  return kProperties[static_cast<std::size_t>(property)].name;
}

std::string_view PropertyCaption(Property property) {
  const PropertyNaming& naming = kProperties[static_cast<std::size_t>(property)];
  return naming.caption.empty() ? naming.name : naming.caption;
}

std::optional<Property> PropertyNamed(std::string_view header) {
  for (const PropertyNaming& p : kProperties) {
    if (HeaderNames(header, p.name) || HeaderNames(header, p.caption)) return p.property;
  }
  return std::nullopt;
}

Rule ReadDefaults(std::string_view edition, std::string_view headFactor, char decimalSeparator) {
  Rule rule;
  if (const auto fault = ReadRule(edition, headFactor, decimalSeparator, rule)) {
    const Property property =
        fault->column == Column::Edition ? Property::DefaultEdition : Property::DefaultHeadFactor;
    throw std::runtime_error(std::string(PropertyName(property)) + ": " + fault->message);
  }
  return rule;
}

FileDefaults::FileDefaults(std::span<const std::string_view> header) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::optional<Property> property = PropertyNamed(header[i]);
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      if (property == kDefaultProperties[k] && columns_[k] < 0) columns_[k] = static_cast<int>(i);
    }
  }
}

bool FileDefaults::Read(long line, std::span<const std::string_view> record,
                        char decimalSeparator) {
  if (read_ && columns_[0] < 0 && columns_[1] < 0) return false;  // nothing more to read
  std::array<std::string_view, 2> texts;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const int i = columns_[k];
    if (i >= 0 && static_cast<std::size_t>(i) < record.size()) texts[k] = record[i];
  }
  if (!read_) {
    try {
      ReadDefaults(texts[0], texts[1], decimalSeparator);
    } catch (const std::runtime_error& e) {
      throw CsvError(line, e.what());
    }
    texts_ = {std::string(texts[0]), std::string(texts[1])};
    separator_ = decimalSeparator;
    read_ = true;
    return true;
  }
  // A value further down would be lost on saving, or taken for the line's own.
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (texts[k].empty() || texts[k] == texts_[k]) continue;
    const Column own = k == 0 ? Column::Edition : Column::HeadFactor;
    const std::string first = texts_[k].empty() ? "none" : "'" + texts_[k] + "'";
    throw CsvError(line, std::string(PropertyName(kDefaultProperties[k])) + ": '" +
                             std::string(texts[k]) +
                             "' is not the list's default, which its first line gives (" + first +
                             "); a line's own rule goes in " + std::string(ColumnName(own)));
  }
  return false;
}

Rule FileDefaults::Over(const Rule& base) const {
  Rule rule = base;
  ReadRule(texts_[0], texts_[1], separator_, rule);  // read once already: no fault
  return rule;
}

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
  std::vector<int> inputs;      // where each of the document's columns is in the file
  std::vector<int> properties;  // where each property column is in the file
  int project = -1;
  FileDefaults defaults;
  std::vector<std::string_view> fields;
  reader.ReadAll(input, [&](long line, std::span<const std::string_view> record) {
    if (!haveHeader) {
      fileWidth = record.size();
      std::vector<std::string> header;
      std::vector<Placed> placed;
      for (int i : InputColumns(record)) {
        const std::optional<Property> property = PropertyNamed(record[i]);
        if (property && std::none_of(placed.begin(), placed.end(),
                                     [&](const Placed& p) { return p.property == *property; })) {
          if (*property == Property::Project) project = i;
          properties.push_back(i);
          placed.push_back({header.size(), *property, std::string(record[i])});
          continue;
        }
        inputs.push_back(i);
        header.emplace_back(record[i]);
      }
      document = Document(std::move(header), decimalSeparator);
      document.placed_ = std::move(placed);
      defaults = FileDefaults(record);
      haveHeader = true;
      return;
    }
    const auto field = [&](int i) {
      return i >= 0 && static_cast<std::size_t>(i) < record.size() ? record[i] : std::string_view();
    };
    fields.clear();
    for (int i : inputs) fields.push_back(field(i));
    const bool bare =
        std::all_of(properties.begin(), properties.end(), [&](int i) { return field(i).empty(); });
    if (bare && IsTotalsRow(document.layout_, fields)) return;
    std::string& name = document.properties_[static_cast<std::size_t>(Property::Project)];
    if (name.empty()) name = field(project);
    if (defaults.Read(line, record, decimalSeparator)) {
      for (std::size_t k = 0; k < 2; ++k) {
        document.properties_[static_cast<std::size_t>(kDefaultProperties[k])] = defaults.Texts()[k];
      }
    }
    // Fields past the header's end are kept, under columns without a name.
    for (std::size_t i = fileWidth; i < record.size(); ++i) fields.push_back(record[i]);
    if (fields.size() > document.header_.size()) document.header_.resize(fields.size());
    document.rows_.emplace_back().fields.assign(fields.begin(), fields.end());
  });
  if (!haveHeader) throw std::runtime_error("no header line");
  document.defaults_ = defaults.Over({});

  std::deque<Row>& rows = document.rows_;
  // The line an empty list writes to hold its properties is no line.
  if (!properties.empty() && rows.size() == 1 &&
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
  // The property columns in the order written, each before its document
  // column; one the file lacked goes at the end once it has a value.
  std::vector<Placed> placed = placed_;
  for (const PropertyNaming& p : kProperties) {
    const bool there = std::any_of(placed.begin(), placed.end(),
                                   [&](const Placed& at) { return at.property == p.property; });
    if (!there && !PropertyText(p.property).empty()) {
      placed.push_back({header_.size(), p.property, std::string(p.name)});
    }
  }
  for (Placed& p : placed) p.before = std::min(p.before, header_.size());
  const std::size_t width = header_.size() + placed.size();
  std::vector<Cell> cells;
  const auto inputs = [&](auto cellOf, auto propertyCell) {
    cells.clear();
    std::size_t next = 0;
    for (std::size_t i = 0; i <= header_.size(); ++i) {
      for (; next < placed.size() && placed[next].before == i; ++next) {
        cells.push_back(propertyCell(placed[next]));
      }
      if (i < header_.size()) cells.push_back(cellOf(i));
    }
  };
  const auto value = [&](const Placed& p) { return Cell{PropertyText(p.property)}; };
  const auto none = [](const Placed&) { return Cell{}; };

  inputs([&](std::size_t i) { return Cell{header_[i]}; },
         [](const Placed& p) { return Cell{p.header}; });
  for (std::string_view name : kResultColumns) cells.push_back({name});
  writer.Row(cells, RowStyle::Header);

  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    if (r == 0) {
      inputs([&](std::size_t i) { return Cell{row.fields[i]}; }, value);
    } else {
      inputs([&](std::size_t i) { return Cell{row.fields[i]}; }, none);
    }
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
  // With no line to hold them, the properties get a line of their own.
  const bool anyValue = std::any_of(properties_.begin(), properties_.end(),
                                    [](const std::string& p) { return !p.empty(); });
  if (rows_.empty() && anyValue) {
    inputs([&](std::size_t) { return Cell{}; }, value);
    cells.resize(width + kResultColumns.size());
    writer.Row(cells, RowStyle::Body);
  }

  const std::vector<KindTotals> totals = Totals();
  const std::size_t kind = static_cast<std::size_t>(layout_[Column::Kind]);
  const auto kindColumn =
      kind + static_cast<std::size_t>(std::count_if(
                 placed.begin(), placed.end(), [&](const Placed& p) { return p.before <= kind; }));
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

void WriteWorkbook(const Document& document, const std::string& path) {
  AtomicOutput output(path);
  output.Close();
  {
    XlsxWriter writer(output.TemporaryPath(), document.DecimalSeparator());
    document.Write(writer);
  }
  output.Commit();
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

void Document::SetDefaults(std::string edition, std::string headFactor) {
  const Rule rule = ReadDefaults(edition, headFactor, separator_);
  properties_[static_cast<std::size_t>(Property::DefaultEdition)] = std::move(edition);
  properties_[static_cast<std::size_t>(Property::DefaultHeadFactor)] = std::move(headFactor);
  if (rule == defaults_) return;
  defaults_ = rule;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!FollowsDefaults(r)) continue;
    Row& row = rows_[r];
    Count(row, -1);
    Compute(row);
    Count(row, +1);
  }
}

bool Document::FollowsDefaults(std::size_t row) const {
  const auto empty = [&](Column column) {
    const int i = layout_[column];
    return i < 0 || rows_[row].fields[i].find_first_not_of(' ') == std::string::npos;
  };
  return empty(Column::Edition) || empty(Column::HeadFactor);
}

void Document::Compute(Row& row) {
  row.results = linelist::Compute(layout_, row.fields, separator_, nullptr, defaults_);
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
