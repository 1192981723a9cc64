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

// The list's defaults as a file holds them, read line by line: the first
// line read gives them, a later one may only leave them empty or repeat them.
class FileDefaults {
 public:
  FileDefaults() = default;
  // Finds the two columns in the file's header.
  explicit FileDefaults(std::span<const std::string_view> header);
  // Reads one line's record. Returns true for the first line: Texts() and
  // Over() now hold its values. Throws ListError at the line, naming the
  // column, for a value that cannot be read or one that differs on a later
  // line.
  bool Read(long line, std::span<const std::string_view> record, char decimalSeparator);
  // The edition, head factor and pipe series texts as the file has them.
  const std::array<std::string, kRuleProperties>& Texts() const { return texts_; }
  // The file's defaults over base: what the file leaves empty stays base's.
  Rule Over(const Rule& base) const;

 private:
  std::array<int, kRuleProperties> columns_{-1, -1, -1};
  std::array<std::string, kRuleProperties> texts_;
  char separator_ = '.';
  bool read_ = false;
};

// A line list read line by line, in constant memory. The result columns and
// totals rows this program wrote are dropped (they are recomputed), and the
// list's default edition and head factor are read from its first line and
// checked on the others.
class ListReader {
 public:
  // The header's input columns, in file order.
  struct Header {
    long number;  // the physical line it starts on
    std::span<const std::string_view> names;
    // Where the known columns are among them. Throws for a header that
    // misses a required column or names one twice, before any line is read.
    const Layout& layout;
  };
  // One line other than a totals row. Its fields are views valid during the
  // call: the input fields in the header's order, then any fields the line
  // has past the header's end; a short line may have fewer.
  struct Line {
    long number;  // the physical line it starts on
    std::span<const std::string_view> fields;
    bool first;     // the first line, which gives the list's defaults
    bool badBytes;  // it held bytes that are not UTF-8, now U+FFFD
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

  // The list's defaults as read from its first line (after Read, or during
  // a line's call from that line on).
  const FileDefaults& Defaults() const { return defaults_; }

 private:
  Utf8Input& input_;
  char separator_;
  const ColumnMapping* mapping_;
  FileDefaults defaults_;
};

// The caption a workbook's header shows over a column of a line-list file:
// the first Chinese caption with its unit ("管道直径(mm)"), the sheet's, or
// the header itself for a column of the user's own.
std::string WorkbookCaption(std::string_view header);

// Writes a line list: the input columns as given, then the result columns,
// and the totals rows; for an output read by people, the columns' captions.
class ListWriter {
 public:
  // The error cells worded in language; a line-list file's are English.
  ListWriter(Writer& writer, char decimalSeparator, Language language = Language::English);
  // The header: the input columns' names, then the result columns' names.
  void Header(std::span<const Cell> inputs);
  // The cells of the next line's inputs, count of them (a single verbatim
  // cell for a line copied as it stood), for the caller to fill in before
  // Line. Valid until the next call.
  std::span<Cell> NextInputs(std::size_t count) {
    if (cells_.size() != count + kResultCount) cells_.resize(count + kResultCount);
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
  Writer& writer_;
  char separator_;
  Language language_;
  bool plainNumbers_;       // a shown quantity needs no quotes in this output
  std::size_t width_ = 0;   // the header's inputs
  std::size_t inputs_ = 0;  // the next line's
  std::vector<Cell> cells_;
  std::vector<std::string> captions_;
  std::string error_;
  std::string label_;
  char shown_[3][quantities::kMaxHundredthsText];
};

// Writes the table as a further table named 汇总 of an output that holds
// more than one; the counts and sums as numbers.
void WriteSummary(Writer& writer, const std::vector<SummaryRow>& rows);

}  // namespace linelist
