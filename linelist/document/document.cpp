/*
 * Holds a line list in memory, reads it from a file and writes it out again as CSV or a workbook.
 * ReadFile drives the reading for both Read, which keeps the lines, and Stream, which only passes
 * them on. Each kept line is packed by Compute and Keep into its field texts, result texts and
 * figures. Every change to a line counts its old results out, computes it anew and counts the new
 * ones in, so errors, totals and any summary or bill already built stay in step. The summary and
 * the bill are built when first asked for and dropped when what they rest on changes.
 */
#include "linelist/document/document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include "linelist/document/sheet_rules.h"
#include "linelist/file/bill_file.h"
#include "linelist/file/input.h"
#include "linelist/file/writers.h"
#include "linelist/words/fault.h"
#include "quantities/quantities.h"

namespace linelist {

namespace {

// A list made in the sheet is Chinese: its columns under the sheet's captions.
std::vector<std::string> NewHeader() {
  std::vector<std::string> header;
  header.push_back(SheetCaption(ColumnName(Column::Kind)));
  header.push_back(SheetCaption("line"));
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    // Kind already stands first, and a header may not name a column twice.
    if (static_cast<Column>(c) != Column::Kind) {
      header.push_back(SheetCaption(ColumnName(static_cast<Column>(c))));
    }
  }
  header.push_back(SheetCaption("notes"));
  return header;
}

// The columns are counted on reading, before a line is kept.
void CheckWidth(long line, std::size_t columns) {
  if (columns <= Document::kMaxColumns) return;
  Fault fault{Reason::TooManyColumns};
  fault.count = static_cast<long>(columns);
  fault.limit = static_cast<long>(Document::kMaxColumns);
  throw ListError(line, std::move(fault));
}

// A line's empty fields at its end are not kept: they read as empty anyway.
void TrimEnd(std::vector<std::string_view>& fields) {
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
}

// A line without fields is blank too; one that holds only a space is not.
bool Blank(std::span<const std::string_view> fields) {
  return std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
}

}  // namespace

Document::Document(char decimalSeparator) : Document(NewHeader(), decimalSeparator) {}

// The argument has been moved from by the time named_ and layout_ are made, so both read the
// member header_, which must stay declared before them. named_ keeps the number of columns the
// header names, even when header_ later grows for too wide lines.
Document::Document(std::vector<std::string> header, char decimalSeparator)
    : separator_(decimalSeparator),
      header_(std::move(header)),
      named_(header_.size()),
      layout_(LayoutOf(header_)) {}

// The reader calls onHeader, which makes the list, and then readLine for each line, which cuts the
// record to the document's columns and hands it to onLine. The vector given to onLine is cleared
// and refilled for the next line, so a callback must take what it needs before it returns.
void Document::ReadFile(
    const std::string& path, char decimalSeparator, const ColumnMapping* mapping, Document& list,
    const std::function<void(std::vector<std::string_view>& fields, bool strayBytes)>& onLine) {
  // A window cannot wait for a pipe's writer, nor hold what never ends.
  Utf8Input input(path, Encoding::Detect, 1 << 16, true);
  ListReader reader(input, decimalSeparator, mapping);
  std::vector<std::size_t> columns;  // the input each of the document's columns is
  std::size_t inputs = 0;
  std::vector<std::string_view> fields;
  const auto takeProperties = [&] {
    const FileProperties& properties = reader.Properties();
    for (std::size_t p = 0; p < kPropertyCount; ++p) {
      list.properties_[p] = properties.Text(static_cast<Property>(p));
    }
    list.defaults_ = properties.Over({});
    list.work_ = properties.Work();
  };
  const auto onHeader = [&](const ListReader::Header& header) {
    CheckWidth(header.number, header.names.size());
    std::vector<std::string> names;
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < header.names.size(); ++i) {
      const std::optional<Property> property = PropertyNamed(header.names[i]);
      // Only the column the reader takes the property from is lifted out; another one whose name
      // also reads as a property stays an ordinary column.
      if (property && header.properties.ColumnOf(*property) == static_cast<int>(i)) {
        // For a header of kind, default_edition, line, the property is placed with 1 column before
        // it, and `columns` becomes 0 and 2.
        placed.push_back({names.size(), *property, std::string(header.names[i])});
        continue;
      }
      columns.push_back(i);
      names.emplace_back(header.names[i]);
    }
    inputs = header.names.size();
    // This replaces the whole list, so the placed columns, and later the properties, can only be
    // set after it.
    list = Document(std::move(names), decimalSeparator);
    list.placed_ = std::move(placed);
  };
  const auto readLine = [&](const ListReader::Line& line) {
    // The lines from the first on follow the rule the first gives.
    if (line.first) takeProperties();
    fields.clear();
    for (std::size_t i : columns) {
      fields.push_back(i < line.fields.size() ? line.fields[i] : std::string_view());
    }
    // Fields past the header's end are kept, under columns without a name,
    // and make their line an error as in tarvalin-batch.
    for (std::size_t i = inputs; i < line.fields.size(); ++i) fields.push_back(line.fields[i]);
    // A too wide line keeps its empty tail: trimmed, it could fit the header again and would lose
    // its error.
    if (!line.tooWide) {
      while (!fields.empty() && fields.back().empty()) fields.pop_back();
    }
    // The property columns were taken out of the fields but fill places in the file, so they are
    // added back for the limit.
    CheckWidth(line.number, fields.size() + list.placed_.size());
    // Only header_ grows here, by columns with empty names. named_ stays as it was, and that is
    // how Computed still sees that the line is too wide.
    if (fields.size() > list.header_.size()) list.header_.resize(fields.size());
    // A line of a mapped file that gives no kind is of the mapping's kind;
    // a short line stays as short as it can.
    const std::size_t kind = static_cast<std::size_t>(list.layout_[Column::Kind]);
    if (mapping != nullptr && !Blank(fields) &&
        (kind >= fields.size() || Trimmed(fields[kind]).empty())) {
      if (kind >= fields.size()) fields.resize(kind + 1);
      fields[kind] = mapping->kind;
    }
    onLine(fields, line.badBytes);
  };
  if (!reader.Read(onHeader, readLine)) throw FaultError(Fault{Reason::NoHeader});
  // A file with a header and no lines never reaches the call in readLine, so its properties are
  // taken here.
  takeProperties();
  list.notices_ = reader.Notices();
  list.gb18030_ = input.IsGb18030();
}

Document Document::Read(const std::string& path, char decimalSeparator,
                        const ColumnMapping* mapping) {
  // The separator given here does not matter: onHeader puts a list with the right one in its
  // place.
  Document document('.');
  // Each line computed as it is read (the rule is the first line's): its
  // texts are packed once, with its results.
  ReadFile(path, decimalSeparator, mapping, document,
           [&](std::vector<std::string_view>& fields, bool strayBytes) {
             Row& row = document.rows_.emplace_back().Edit();
             // Set before Compute, which reads it to decide whether the line is marked as an
             // error.
             row.strayBytes = strayBytes;
             document.Compute(row, fields);
             document.Count(row, +1, 0);  // nothing kept per line yet
           });
  std::deque<Held>& rows = document.rows_;
  // The line an empty list writes to hold its properties is no line.
  if (!document.placed_.empty() && rows.size() == 1 && Blank(FieldsOf(*rows[0]))) {
    // The blank line has been counted like any other, so it must be counted out before it goes, or
    // the totals and the error count would still hold it.
    document.Count(*rows[0], -1, 0);
    rows.clear();
  }
  return document;
}

// Nothing is kept per line: afterwards the list has its header, properties and notices but no
// rows. Lines are numbered from 0 as they come and, unlike in Read, a lone blank line is passed on
// as well.
void Document::Stream(const std::string& path, char decimalSeparator, Document& list,
                      const std::function<void(const StreamedLine& line)>& onLine) {
  std::size_t next = 0;
  ReadFile(path, decimalSeparator, nullptr, list,
           [&](std::vector<std::string_view>& fields, bool strayBytes) {
             const Results results = list.Computed(fields, strayBytes, nullptr);
             onLine({next++, fields, results});
           });
}

// A known column is looked up in the layout, which gives -1 when the list lacks it. A free column
// that FreeColumnNamed knows matches under each name that function treats as the same; any other
// name must match exactly, and the first match wins.
int Document::ColumnFor(std::string_view name) const {
  if (const auto known = ColumnNamed(name)) return IndexOf(*known);
  const std::optional<std::string_view> free = FreeColumnNamed(name);
  for (std::size_t i = 0; i < header_.size(); ++i) {
    if (free ? FreeColumnNamed(header_[i]) == free : header_[i] == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

Language Document::FileLanguage() const {
  return ListLanguage(header_);
}

void Document::Write(Writer& out) const {
  Write(out, FileLanguage());
}

// Writes the header, the lines, the totals rows and then whatever further tables the writer takes.
// The property columns are woven back in among the document's own, so a position in the output can
// be higher than the one in header_.
void Document::Write(Writer& out, Language language) const {
  out.Title(Project());
  // The property columns in the order written, each before its document
  // column; one the file lacked goes at the end once it has a value.
  std::vector<Placed> placed = placed_;
  for (std::size_t p = 0; p < kPropertyCount; ++p) {
    const auto property = static_cast<Property>(p);
    const bool there = std::any_of(placed.begin(), placed.end(),
                                   [&](const Placed& at) { return at.property == property; });
    if (!there && !PropertyText(property).empty()) {
      placed.push_back({named_, property, HeaderIn(PropertyName(property), language)});
    }
  }
  // Columns may have been removed since the file was read: a property placed before column 5 of a
  // list that now has 4 goes at the end, at 4.
  for (Placed& p : placed) p.before = std::min(p.before, named_);
  std::vector<Cell> cells;
  // The header's columns, and a too wide line's fields past them.
  const auto inputs = [&](auto cellOf, auto propertyCell, std::size_t width) {
    cells.clear();
    std::size_t next = 0;
    // Runs one step past the last column so that properties placed at the end are written too:
    // with 3 columns and a property at 3, the cells are 0, 1, 2 and the property. `next` only
    // moves forward, so `placed` must be in ascending order of `before`. The span returned is over
    // `cells`, which the next call refills.
    for (std::size_t i = 0; i <= std::max(width, named_); ++i) {
      for (; next < placed.size() && placed[next].before == i; ++next) {
        cells.push_back(propertyCell(placed[next]));
      }
      if (i < std::max(width, named_)) cells.push_back(cellOf(i));
    }
    return std::span<const Cell>(cells);
  };
  // For people, the summary's brackets in Chinese words.
  const std::string& bracketsText = PropertyText(Property::SummaryBrackets);
  // For a plain file this stays empty and the property's text goes out just as it is kept.
  const std::optional<SummaryBrackets> brackets =
      out.ForPeople() ? ReadBrackets(bracketsText, separator_) : std::nullopt;
  const std::string bracketsChinese =
      brackets ? BracketsText(*brackets, separator_, Language::Chinese) : bracketsText;
  const auto value = [&](const Placed& p) {
    return Cell{p.property == Property::SummaryBrackets
                    ? std::string_view(bracketsChinese)
                    : std::string_view(PropertyText(p.property))};
  };
  const auto none = [](const Placed&) { return Cell{}; };

  ListWriter writer(out, separator_, language);
  writer.Header(inputs([&](std::size_t i) { return Cell{header_[i]}; },
                       [](const Placed& p) { return Cell{p.header}; }, 0));
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = *rows_[r];
    const auto field = [&](std::size_t i) { return Cell{Field(r, i)}; };
    const auto property = [&](const Placed& p) { return r == 0 ? value(p) : none(p); };
    writer.Line(inputs(field, property, row.fields), ResultsOf(row));
  }
  // With no line to hold them, the properties get a line of their own.
  const bool anyValue = std::any_of(properties_.begin(), properties_.end(),
                                    [](const std::string& p) { return !p.empty(); });
  // Read recognises this line by its being the only one and blank, and drops it again.
  if (rows_.empty() && anyValue) {
    writer.Line(inputs([&](std::size_t) { return Cell{}; }, value, 0), Results{});
  }

  // The totals label must stand under the kind column as written. A property placed right at the
  // kind column is written ahead of it, hence <=: with kind at 0 and one property at 0, the label
  // goes to column 1.
  const std::size_t kind = static_cast<std::size_t>(layout_[Column::Kind]);
  const auto kindColumn =
      kind + static_cast<std::size_t>(std::count_if(
                 placed.begin(), placed.end(), [&](const Placed& p) { return p.before <= kind; }));
  for (const KindTotals& t : Totals()) writer.Totals(t, kindColumn);
  // Made only for a writer that takes them: a plain CSV has neither.
  WriteSummary(out, [this] { return Summary(); });
  if (out.ForPeople()) WriteBillTables(out, Project(), [this] { return BillRows(); });
  writer.Finish();
}

std::string Document::CsvText() const {
  platform::MemoryStream memory;
  CsvWriter writer(memory.File(), "memory", true);
  Write(writer);
  return memory.Take();
}

namespace {

// Passes everything on, telling progress how many lines have gone now and
// then.
class CountingWriter : public Writer {
 public:
  // Thrown from Row to leave Document::Write from whatever depth it has reached; the functions
  // that made the CountingWriter catch it and report that the writing was stopped.
  struct Stopped {};
  CountingWriter(Writer& out, std::size_t lines, const std::function<bool(double)>& progress)
      : out_(out), lines_(lines), progress_(progress) {}
  void Row(std::span<const Cell> cells, RowStyle style) override {
    out_.Row(cells, style);
    // Asked on every 512th row: with 1023 lines the first call is told 512 / 1024, one half. The
    // added 1 also keeps the divisor above zero for an empty list.
    if (++rows_ % 512 == 0 && progress_ &&
        !progress_(static_cast<double>(rows_) / static_cast<double>(lines_ + 1))) {
      throw Stopped{};
    }
  }
  bool TakesVerbatim() const override { return out_.TakesVerbatim(); }
  bool ForPeople() const override { return out_.ForPeople(); }
  void Title(std::string_view project) override { out_.Title(project); }
  bool NewTable(std::string_view name) override { return out_.NewTable(name); }
  void Finish() override { out_.Finish(); }

 private:
  Writer& out_;
  std::size_t lines_;
  const std::function<bool(double)>& progress_;
  std::size_t rows_ = 0;
};

}  // namespace

void WriteCsvFile(const Document& document, const std::string& path) {
  AtomicOutput output(path);
  CsvWriter writer(output.File(), path, true);
  document.Write(writer);
  // Reached only when everything was written; an exception on the way skips it.
  output.Commit();
}

bool WriteWorkbook(const Document& document, const std::string& path,
                   const std::function<bool(double done)>& progress) {
  AtomicOutput output(path);
  // The workbook writer opens the temporary file by its path, so this handle on it is closed
  // first.
  output.Close();
  try {
    // Both writers live inside the try block, so they are destroyed before Commit below.
    XlsxWriter writer(output.TemporaryPath(), document.DecimalSeparator());
    CountingWriter counting(writer, document.RowCount(), progress);
    document.Write(counting, Language::Chinese);
  } catch (const CountingWriter::Stopped&) {
    return false;  // the temporary file goes with output
  }
  output.Commit();
  return true;
}

// Gives nothing when progress returned false; the part written until then goes with the memory
// stream.
std::optional<std::string> Document::CsvText(const std::function<bool(double)>& progress) const {
  platform::MemoryStream memory;
  CsvWriter writer(memory.File(), "memory", true);
  CountingWriter counting(writer, rows_.size(), progress);
  try {
    Write(counting);
  } catch (const CountingWriter::Stopped&) {
    return std::nullopt;
  }
  return memory.Take();
}

int Document::AddColumn(std::string name) {
  std::vector<std::string> header = header_;
  header.push_back(std::move(name));
  Relayout(std::move(header));
  return static_cast<int>(header_.size() - 1);
}

// The header must not be empty. The fields of the last column are lost, since Relayout cuts every
// line to the new width.
void Document::RemoveLastColumn() {
  Relayout(std::vector<std::string>(header_.begin(), header_.end() - 1));
}

// Recomputes every line, as a column gained or lost can change any result. With the summary and
// the bill dropped first, the Count calls in the loop touch only the errors and totals, and both
// are built anew under the new layout when next asked for.
void Document::Relayout(std::vector<std::string> header) {
  layout_ = LayoutOf(header);  // throws before anything changed
  header_ = std::move(header);
  named_ = header_.size();
  kept_.summary.reset();  // its groups were found with the old layout
  DropBill();             // and its items
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    Row& row = rows_[r].Edit();
    Count(row, -1, r);
    std::vector<std::string_view> fields = FieldsOf(row);
    if (fields.size() > header_.size()) fields.resize(header_.size());
    TrimEnd(fields);
    Compute(row, std::move(fields));
    Count(row, +1, r);
  }
}

// The order is fixed: the old results are counted out while the row still holds them, then the row
// is computed, then the new ones are counted in. Any other order would leave the old figures in
// the totals.
void Document::SetField(std::size_t row, std::size_t column, std::string text) {
  Row& r = rows_[row].Edit();
  Count(r, -1, row);
  std::vector<std::string_view> fields = FieldsOf(r);
  // Lines are stored without their empty end, so the column may lie past it: setting column 6 of a
  // line that stores 3 fields widens it to 7, with 3 to 5 empty.
  if (column >= fields.size()) fields.resize(column + 1);
  fields[column] = text;
  TrimEnd(fields);
  Compute(r, std::move(fields));
  Count(r, +1, row);
}

// Does what SetField does for several fields with one recomputation. When a column is given twice,
// the later text stays.
void Document::SetFields(std::size_t row,
                         std::span<const std::pair<std::size_t, std::string>> fields) {
  Row& r = rows_[row].Edit();
  Count(r, -1, row);
  std::vector<std::string_view> texts = FieldsOf(r);
  for (const auto& [column, text] : fields) {
    if (column >= texts.size()) texts.resize(column + 1);
    texts[column] = text;
  }
  TrimEnd(texts);
  Compute(r, std::move(texts));
  Count(r, +1, row);
}

// All lines are computed into a list of their own first, so an exception there leaves the document
// as it was. row may be at most RowCount().
void Document::InsertRows(std::size_t row, std::vector<Line> lines) {
  std::vector<Held> added;
  added.reserve(lines.size());
  for (const Line& given : lines) {
    Row& line = added.emplace_back().Edit();
    line.strayBytes = given.strayBytes;
    std::vector<std::string_view> fields(given.fields.begin(), given.fields.end());
    if (fields.size() > header_.size()) fields.resize(header_.size());
    TrimEnd(fields);
    Compute(line, std::move(fields));
  }
  const std::size_t count = added.size();
  rows_.insert(rows_.begin() + row, std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()));
  // The places must exist before the lines are counted, because Count writes each line's items
  // into the place at its index.
  if (kept_.order) kept_.order->Insert(row, count);
  for (std::size_t i = row; i < row + count; ++i) Count(*rows_[i], +1, i);
}

// Each line is counted out while it and its place are still at index i; only then are both erased.
// The stray bytes flag goes along with the texts, so that InsertRows can put the line back as it
// was.
std::vector<Line> Document::RemoveRows(std::size_t row, std::size_t count) {
  std::vector<Line> removed;
  removed.reserve(count);
  for (std::size_t i = row; i < row + count; ++i) {
    const Row& line = *rows_[i];
    Count(line, -1, i);
    Line& taken = removed.emplace_back();
    const std::vector<std::string_view> fields = FieldsOf(line);
    taken.fields.assign(fields.begin(), fields.end());
    taken.strayBytes = line.strayBytes;
  }
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  if (kept_.order) kept_.order->Erase(row, count);
  return removed;
}

Line Document::LineAt(std::size_t row) const {
  const std::vector<std::string_view> fields = Fields(row);
  Line line;
  line.fields.assign(fields.begin(), fields.end());
  line.strayBytes = rows_[row]->strayBytes;
  return line;
}

// Errors, totals and the summary do not depend on the lines' order, so only the bill's places are
// adjusted.
void Document::MoveRow(std::size_t from, std::size_t to) {
  if (kept_.order && from != to) {
    // The line's items may come first, or no longer, where it goes.
    kept_.order->Out(from);
    kept_.order->Move(from, to);
    kept_.order->In(to);
  }
  if (from < to) {
    // Moving 1 to 3 in A B C D turns B C D into C D B and gives A C D B; the branch below moves 3
    // to 1 and gives A D B C.
    std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
  } else if (to < from) {
    std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
  }
}

// order[at] is the old position of the line that ends up at `at`: 2, 0, 1 turns A B C into C A B.
// Length and range are checked before anything changes, but the caller must see to it that each
// position is given once.
void Document::Reorder(std::span<const std::size_t> order) {
  if (order.size() != rows_.size()) throw std::invalid_argument("not an order of every line");
  std::deque<Held> placed;
  for (const std::size_t from : order) placed.push_back(rows_.at(from));
  if (kept_.order) {
    // Where each item first appears, found again in the new order.
    BillPlaces places(rows_.size());
    for (std::size_t at = 0; at < order.size(); ++at) {
      places.ItemsAt(at) = kept_.order->ItemsAt(order[at]);
      places.In(at);
    }
    kept_.order = std::move(places);
  }
  rows_ = std::move(placed);
}

std::vector<KindTotals> Document::Totals() const {
  return totals_.Rows(separator_);
}

void Document::SetDefaults(std::string edition, std::string headFactor, std::string series) {
  // Read before the first assignment, so a text that cannot be read throws while the list is still
  // unchanged.
  Rule rule = ReadDefaults(edition, headFactor, separator_, series);
  ReadLayerBase(PropertyText(Property::LayerBase), rule);  // read with the file
  properties_[static_cast<std::size_t>(Property::DefaultEdition)] = std::move(edition);
  properties_[static_cast<std::size_t>(Property::DefaultHeadFactor)] = std::move(headFactor);
  properties_[static_cast<std::size_t>(Property::PipeSeries)] = std::move(series);
  // Different texts can give the same rule; the new texts are kept then, but no line needs
  // computing.
  if (rule == defaults_) return;
  // Every line reads its DN sizes in the list's series.
  const bool allLines = rule.series != defaults_.series;
  // Must be set before the loop, since Compute takes the rule from here.
  defaults_ = rule;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!allLines && !FollowsDefaults(r)) continue;
    Row& row = rows_[r].Edit();
    Count(row, -1, r);
    Compute(row);
    Count(row, +1, r);
  }
}

SummaryBrackets Document::Brackets() const {
  // Read when the text was set: it reads.
  return ReadBrackets(PropertyText(Property::SummaryBrackets), separator_)
      .value_or(SummaryBrackets{});
}

void Document::SetBrackets(const SummaryBrackets& brackets) {
  properties_[static_cast<std::size_t>(Property::SummaryBrackets)] =
      BracketsText(brackets, separator_);
  kept_.summary.reset();
  DropBill();  // it splits its insulation's norm lines by them
}

// Built from all lines on the first call and from then on kept up by Count, so a list whose
// summary is never asked for does no work for it. The reference holds until Relayout or
// SetBrackets drops the summary.
linelist::Summary& Document::KeptSummary() const {
  std::optional<linelist::Summary>& summary = kept_.summary;
  if (!summary) {
    summary.emplace(Brackets(), separator_);
    for (const Held& row : rows_) summary->Add(layout_, FieldsOf(*row), ResultsOf(*row));
  }
  return *summary;
}

// The bill and its places are made together, and Count relies on that: wherever there is a bill,
// it uses the places unchecked.
linelist::Bill& Document::KeptBill() const {
  if (!kept_.bill) {
    kept_.bill.emplace(work_, Brackets(), separator_);
    kept_.order.emplace(rows_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      // Add records the line's items in its place, and In then reads them from there, so the two
      // cannot be swapped.
      kept_.bill->Add(layout_, FieldsOf(*rows_[r]), ResultsOf(*rows_[r]), 1,
                      &kept_.order->ItemsAt(r));
      kept_.order->In(r);
    }
  }
  return *kept_.bill;
}

BillPlaces& Document::KeptBillPlaces() const {
  KeptBill();
  return *kept_.order;
}

linelist::Bill::Changes Document::TakeBillChanges() {
  // KeptBill has to come first, as it also makes the places read on the next line. Both logs are
  // taken even if one reports everything, so that the next call starts afresh.
  linelist::Bill::Changes figures = KeptBill().TakeChanges();
  linelist::Bill::Changes places = kept_.order->TakeChanges();
  if (figures.all || places.all) return {true, {}};
  std::vector<std::uint32_t> ids;
  // Needs both lists in ascending order, and gives an id found in both once: 2, 5 and 5, 9 become
  // 2, 5, 9.
  std::set_union(figures.ids.begin(), figures.ids.end(), places.ids.begin(), places.ids.end(),
                 std::back_inserter(ids));
  return {false, std::move(ids)};
}

void Document::SetWork(const std::array<std::string, kWorkProperties>& texts) {
  std::array<std::string_view, kWorkProperties> views;
  for (std::size_t k = 0; k < kWorkProperties; ++k) views[k] = texts[k];
  WorkDefaults work = ReadWorkDefaults(views, separator_);  // throws before anything changed
  for (std::size_t k = 0; k < kWorkProperties; ++k) {
    properties_[static_cast<std::size_t>(kWorkProperty[k])] = texts[k];
  }
  // The texts are stored either way, as they may be written differently and still read the same;
  // the bill then stands.
  if (work == work_) return;
  work_ = std::move(work);
  DropBill();
}

std::vector<BillRow> Document::BillRows() const {
  const linelist::Bill& bill = KeptBill();
  std::vector<BillRow> rows;
  for (const linelist::Bill::Numbered& numbered : BillOrder()) rows.push_back(bill.Row(numbered));
  return rows;
}

std::vector<linelist::Bill::Numbered> Document::BillOrder() const {
  const linelist::Bill& bill = KeptBill();
  const BillPlaces& places = *kept_.order;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> placed;
  for (std::uint32_t id = 1; id < bill.Ids(); ++id) {
    if (bill.Fed(id)) placed.emplace_back(places.FirstOf(id), id);
  }
  // Sorts by place and then by id. Items without a place have kNowhere, the greatest value, so
  // they come last, in the order of their ids.
  std::sort(placed.begin(), placed.end());
  std::vector<std::uint32_t> ids;
  ids.reserve(placed.size());
  for (const auto& [place, id] : placed) ids.push_back(id);
  return bill.OrderOf(ids);
}

std::vector<SummaryRow> Document::Summary() const {
  return KeptSummary().Rows();
}

std::vector<std::pair<linelist::Summary::Key, SummaryRow>> Document::SummaryGroups() const {
  return KeptSummary().Groups();
}

std::optional<SummaryRow> Document::SummaryGroup(const linelist::Summary::Key& key) const {
  return KeptSummary().RowOf(key);
}

linelist::Summary::Changes Document::TakeSummaryChanges() {
  return KeptSummary().TakeChanges();
}

bool Document::FollowsDefaults(std::size_t row) const {
  const auto field = [&](Column column) {
    const int i = layout_[column];
    // A column the list lacks reads as an empty field, so its lines can follow the defaults as
    // well.
    return i < 0 ? std::string_view() : Field(row, i);
  };
  const RuleParts taken =
      TakenFromList(FiguresOf(row).kind, field(Column::Edition), field(Column::HeadFactor));
  return taken.edition || taken.headFactor;
}

// Needs both the flag from reading and a U+FFFD still in the texts. The flag outlives an edit,
// while the character alone, in a line read without stray bytes, marks nothing.
bool Document::Marked(std::span<const std::string_view> fields, bool strayBytes) {
  return strayBytes && std::any_of(fields.begin(), fields.end(), [](std::string_view f) {
           return f.find("\xEF\xBF\xBD") != std::string_view::npos;  // U+FFFD
         });
}

bool Document::HasStrayBytes(std::size_t row) const {
  return rows_[row]->strayBytes && Marked(Fields(row), true);
}

std::vector<std::size_t> Document::StrayByteRows() const {
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (HasStrayBytes(r)) rows.push_back(r);
  }
  return rows;
}

// With the flag gone, a U+FFFD counts as ordinary text, so these lines are computed like any
// others. Each is counted out first, while it still holds its old result.
void Document::ForgetStrayBytes() {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!rows_[r]->strayBytes) continue;
    Row& row = rows_[r].Edit();
    Count(row, -1, r);
    row.strayBytes = false;
    Compute(row);
    Count(row, +1, r);
  }
}

// The fields may be views into this row's own texts; that works because Keep packs the new texts
// before it lets the old ones go.
void Document::Compute(Row& row, std::vector<std::string_view> fields) {
  std::vector<SizeDoubt> doubts;
  Results results = Computed(fields, row.strayBytes, &doubts);
  Keep(row, fields, std::move(results), doubts);
}

// Changes nothing in the document, so Stream can use it for lines it does not keep. Stray bytes
// are looked for first, then the width, and only a line that passes both is really computed.
Results Document::Computed(std::span<const std::string_view> fields, bool strayBytes,
                           std::vector<SizeDoubt>* doubts) const {
  if (doubts != nullptr) doubts->clear();
  // Marked while the line holds what its stray bytes became; an edit that
  // mends it computes it, and undoing the edit marks it again.
  if (Marked(fields, strayBytes)) return StrayBytesError();
  if (fields.size() > named_) {
    // Both numbers include the property columns, to match the file: 12 fields against 10 columns,
    // with 2 property columns, are reported as 14 and 12.
    return TooWideError(fields.size() + placed_.size(), named_ + placed_.size());
  }
  Used used;
  Results results = linelist::Compute(layout_, fields, separator_, &used, defaults_);
  if (doubts != nullptr) *doubts = DoubtfulSizes(results, used);
  return results;
}

// The views point into the row's packed texts and end when those are replaced. There can be fewer
// of them than columns, since a line's empty end is not stored.
std::vector<std::string_view> Document::FieldsOf(const Row& row) {
  std::vector<std::string_view> fields(row.fields);
  for (std::size_t i = 0; i < row.fields; ++i) fields[i] = row.texts[i];
  return fields;
}

// Puts together again what Keep took apart: the figures as they are, and the result texts from
// right after the fields, in the order of kResultTexts.
Results Document::ResultsOf(const Row& row) {
  Results results;
  static_cast<ResultFigures&>(results) = row.figures;
  if (row.texts.size() > row.fields) {
    for (std::size_t i = 0; i < kResultTexts.size(); ++i) {
      results.*kResultTexts[i] = row.texts[row.fields + i];
    }
  }
  return results;
}

// A doubt is kept as two bytes.
static_assert(kColumnCount <= 256 && static_cast<int>(Doubt::ThickLayer) < 256);

std::vector<SizeDoubt> Document::DoubtsOf(const Row& row) {
  std::vector<SizeDoubt> doubts;
  if (row.texts.size() <= row.fields) return doubts;
  const std::string_view bytes = row.texts[row.fields + kResultTexts.size()];
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Goes through unsigned char because a plain char may be signed, and a value of 128 or more
    // would come out negative.
    doubts.push_back({static_cast<Column>(static_cast<unsigned char>(bytes[i])),
                      static_cast<Doubt>(static_cast<unsigned char>(bytes[i + 1]))});
  }
  return doubts;
}

// Packs all of a line's texts in one run: the fields, the result texts, then one text with the
// doubts. With 3 fields the results start at 3 and the doubts stand at 3 + kResultTexts.size().
// ResultsOf and DoubtsOf read by these positions, so all three must change together.
void Document::Keep(Row& row, std::span<const std::string_view> fields, Results results,
                    std::span<const SizeDoubt> doubts) {
  std::vector<std::string_view> texts(fields.begin(), fields.end());
  for (std::string Results::*text : kResultTexts) texts.push_back(results.*text);
  std::string bytes;
  for (const SizeDoubt& d : doubts) {
    bytes.push_back(static_cast<char>(d.column));
    bytes.push_back(static_cast<char>(d.doubt));
  }
  // Added even when there are no doubts, so that DoubtsOf finds a text at its position.
  texts.push_back(bytes);
  row.texts = PackedTexts(texts);  // made before the texts it was made from go
  row.fields = static_cast<std::uint32_t>(fields.size());
  // Moves only the figures part of the results, and only after packing, as the texts packed were
  // views into the same object.
  row.figures = std::move(static_cast<ResultFigures&>(results));
}

// Adds a line's results to everything kept (+1) or takes them out (-1). The row must hold the same
// content when taken out as when it was added. `at` is used only when there is a bill, and must
// then be the line's index among the places.
void Document::Count(const Row& row, int sign, std::size_t at) {
  const Results results = ResultsOf(row);
  if (results.fault) errors_ += sign;
  totals_.Add(results, sign);
  // Spares unpacking the fields when neither the summary nor the bill needs them.
  if (!kept_.summary && !kept_.bill) return;
  const std::vector<std::string_view> fields = FieldsOf(row);
  if (kept_.summary) kept_.summary->Add(layout_, fields, results, sign);
  if (!kept_.bill) return;
  if (sign < 0) {
    // Out reads the items recorded for the line, so it must run before a later Add writes new ones
    // over them.
    kept_.order->Out(at);
    kept_.bill->Add(layout_, fields, results, sign);
  } else {
    kept_.bill->Add(layout_, fields, results, sign, &kept_.order->ItemsAt(at));
    kept_.order->In(at);
  }
}

}  // namespace linelist
