#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/file/column_map.h"
#include "linelist/file/writers.h"
#include "linelist/lines/compute.h"
#include "linelist/lines/summary.h"
#include "linelist/lines/totals.h"
#include "linelist/words/columns.h"
#include "linelist/words/properties.h"
#include "linelist/words/work.h"
#include "quantities/shown.h"

// The line-list file: what its columns and rows mean beyond the lines
// themselves (result columns, totals rows, the list's properties), read and
// written the same way by the take-off sheet and by tarvalin-batch.
namespace linelist {

class Utf8Input;

// The header positions that hold inputs (known or unknown columns): every one
// but the result columns this program wrote, which are recomputed instead.
std::vector<int> InputColumns(std::span<const std::string_view> header);

// Whether a record, cut to its input columns, is a totals row this program
// wrote: "<kind> total" in the kind column and nothing else.
bool IsTotalsRow(const Layout& layout, std::span<const std::string_view> inputs);

// The list's properties as a file holds them, read line by line: the first
// line gives them, a later one may only leave them empty or repeat them, so
// that no value further down is lost on saving or taken for the line's own.
class FileProperties {
 public:
  FileProperties() = default;
  // Finds the properties' columns among the header's names: the first column
  // of each property holds it, a repeated one is an ordinary column.
  explicit FileProperties(std::span<const std::string_view> names);
  // Reads one line's fields, aligned with the names. Returns true for the
  // first line. Throws ListError at the line, naming the property, for a rule
  // that cannot be read or a value that differs from the first line's.
  bool Read(long line, std::span<const std::string_view> fields, char decimalSeparator) {
    if (read_ && !any_) return false;  // nothing more to read, as in most lists
    return ReadFields(line, fields, decimalSeparator);
  }
  // The position among the names of the column holding property, -1 for none.
  int ColumnOf(Property property) const { return columns_[static_cast<std::size_t>(property)]; }
  // A property's text as the file has it; empty where it has none.
  const std::string& Text(Property property) const {
    return texts_[static_cast<std::size_t>(property)];
  }
  // The file's defaults over base: what the file leaves empty stays base's.
  Rule Over(const Rule& base) const;
  // The summary's brackets the file gives; none where it gives none, or a
  // text that cannot be read (BracketsFault says so).
  const SummaryBrackets& Brackets() const { return brackets_; }
  // Brackets that cannot be read do not stop a list: its summary groups each
  // value on its own, and the text is kept as it was.
  const std::optional<Fault>& BracketsFault() const { return bracketsFault_; }
  // The work defaults and bill settings the file gives; a text that cannot
  // be read stops the list at its first line, as a rule does.
  const WorkDefaults& Work() const { return work_; }

 private:
  bool ReadFields(long line, std::span<const std::string_view> fields, char decimalSeparator);

  std::array<int, kPropertyCount> columns_ = [] {
    std::array<int, kPropertyCount> none;
    none.fill(-1);
    return none;
  }();
  std::array<std::string, kPropertyCount> texts_;
  SummaryBrackets brackets_;
  std::optional<Fault> bracketsFault_;
  WorkDefaults work_;
  char separator_ = '.';
  bool read_ = false;
  bool any_ = false;  // a column holds a property: later lines are checked against the first
};

// A fault that does not stop a list from being read, at its line.
struct Notice {
  long line;
  Fault fault;
};

// A line list read line by line, in constant memory: the one reading of the
// file every front end shares. The result columns and totals rows this
// program wrote are dropped (they are recomputed); the list's properties are
// read from its first line and checked on the others; a line with fields past
// the header's end is marked as too wide.
class ListReader {
 public:
  // The header's input columns, in file order.
  struct Header {
    long number;  // the physical line it starts on
    std::span<const std::string_view> names;
    // Where the known columns are among them. Throws for a header that
    // misses a required column or names one twice, before any line is read.
    const Layout& layout;
    // The property each name holds, if any (FileProperties::ColumnOf).
    const FileProperties& properties;
  };
  // One line other than a totals row. Its fields are views valid during the
  // call: the input fields in the header's order, then any fields the line
  // has past the header's end; a short line may have fewer.
  struct Line {
    long number;  // the physical line it starts on
    std::span<const std::string_view> fields;
    bool first;     // the first line, which gives the list's defaults
    bool badBytes;  // it held bytes that are not UTF-8, now U+FFFD
    bool tooWide;   // it has fields past the header's end: an error (TooWideError)
    // The line's fields joined by commas as the file has them, when the
    // file has no result columns, the line is as wide as the header and no
    // field needed quotes; empty otherwise.
    std::string_view verbatim;
  };
  using HeaderHandler = std::function<void(const Header&)>;
  using LineHandler = std::function<void(const Line&)>;

  // With a mapping, the file's columns are read under the header it gives
  // them, and a kind column is added before them where it gives a kind and
  // the file has none.
  ListReader(Utf8Input& input, char decimalSeparator, const ColumnMapping* mapping = nullptr);

  // Reads the whole list; false for a file without a header line. Throws
  // ListError at a line, std::runtime_error for a header that cannot be used.
  bool Read(const HeaderHandler& onHeader, const LineHandler& onLine);

  // The list's properties as read from its first line (after Read, or
  // during a line's call from that line on).
  const FileProperties& Properties() const { return properties_; }
  // What the file holds that is worth a word but reads all the same (after
  // Read): brackets that cannot be read.
  std::vector<Notice> Notices() const;

 private:
  Utf8Input& input_;
  char separator_;
  const ColumnMapping* mapping_;
  FileProperties properties_;
  long firstLine_ = 0;
};

// The language a list is written in, by its kind column's header: Chinese
// for a caption (类型, 类别), English for its own name (kind). A list is
// written again in its own language: its result columns, totals rows and
// error cells.
Language ListLanguage(std::span<const std::string_view> names);
Language ListLanguage(std::span<const std::string> names);
// A header in a list written in language: a known column's or a property's
// own name ("diameter") or its sheet caption ("直径(mm)"), a free column's
// likewise; a column of DN sizes and a column of the user's own as it stands.
std::string HeaderIn(std::string_view header, Language language);

// The caption a workbook's header shows over a column of a line-list file:
// the first Chinese caption with its unit ("管道直径(mm)"), the sheet's, or
// the header itself for a column of the user's own.
std::string WorkbookCaption(std::string_view header);

// Writes a line list: the input columns as given, then the result columns,
// and the totals rows; for an output read by people, the columns' captions.
class ListWriter {
 public:
  // The result columns' names, the totals rows and the error cells in
  // language (ListLanguage); an output for people has captions and Chinese
  // totals rows whatever it is.
  ListWriter(Writer& writer, char decimalSeparator, Language language = Language::English);
  // The header: the input columns' names, then the result columns' names,
  // joint_area_m2 among them where the inputs have a joints column.
  void Header(std::span<const Cell> inputs);
  // The cells of the next line's inputs, count of them (a single verbatim
  // cell for a line copied as it stood; more than the header's for a line too
  // wide, whose cells past it are written after the results), for the caller
  // to fill in before Line. Valid until the next call.
  std::span<Cell> NextInputs(std::size_t count) {
    if (cells_.size() != count + results_) cells_.resize(count + results_);
    inputs_ = count;
    return {cells_.data(), count};
  }
  // One line: the inputs given to NextInputs, then the line's results. A
  // computed line's quantities are written from their hundredths, whether
  // or not Compute wrote their texts.
  void Line(const Results& results);
  void Line(std::span<const Cell> inputs, const Results& results);
  // One totals row: the kind's label in the kind column (a position among
  // the header's inputs), the sums under their columns.
  void Totals(const KindTotals& totals, std::size_t kindColumn);
  void Finish() { writer_.Finish(); }

 private:
  // Writes a row, for people with the outer diameter beside the diameter.
  void Emit(std::span<const Cell> cells, RowStyle style);
  // The output's column of an input or result column.
  std::size_t OutputColumn(std::size_t column) const {
    return column + (diameter_ >= 0 && column > static_cast<std::size_t>(diameter_) ? 1 : 0);
  }

  Writer& writer_;
  char separator_;
  Language language_;
  bool plainNumbers_;       // a shown quantity needs no quotes in this output
  std::size_t width_ = 0;   // the header's inputs
  std::size_t inputs_ = 0;  // the next line's
  // The result columns written: kResultColumns, and kJointResult before the
  // error where the header has a joints column.
  bool joints_ = false;
  std::size_t results_ = kResultCount;
  std::vector<Cell> cells_;
  std::vector<std::string> captions_;
  // For people: the inputs' diameter and kind columns (-1: none), whether
  // the diameters are DN sizes, the rows written since the header, and per
  // kind the texts its computed lines name it by, for the totals' formulas.
  int diameter_ = -1;
  int kind_ = -1;
  bool nominal_ = false;
  unsigned long rows_ = 0;
  unsigned long lastLine_ = 0;  // the row of the last line, from 1
  std::array<std::vector<std::string>, kKindCount> kindTexts_;
  std::vector<Cell> emitted_;
  std::string outer_;
  std::array<std::string, 3> formulas_;
  std::string error_;
  std::string label_;
  char shown_[3][quantities::kMaxHundredthsText];
};

// Writes the table as a further table named 汇总 of an output that holds
// more than one; the counts and sums as numbers.
void WriteSummary(Writer& writer, const std::vector<SummaryRow>& rows);
// The same, asking for the rows only of a writer that takes a second table.
void WriteSummary(Writer& writer, const std::function<std::vector<SummaryRow>()>& rows);

}  // namespace linelist
