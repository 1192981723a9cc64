#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/rows.h"

namespace linelist {

class Writer;

// The header positions that hold inputs (known or unknown columns): every one
// but the result columns this program wrote, which are recomputed instead.
std::vector<int> InputColumns(std::span<const std::string_view> header);

// Whether a record, cut to its input columns, is a totals row this program
// wrote: "<kind> total" in the kind column and nothing else.
bool IsTotalsRow(const Layout& layout, std::span<const std::string_view> inputs);

// The kind column's text on the totals row of a kind, e.g. "pipe total".
std::string TotalsLabel(Kind kind);

// The totals of one kind as shown: anticorrosion area, insulation surface and
// volume, summed from each computed line's shown hundredths.
struct KindTotals {
  Kind kind = Kind::None;
  long lines = 0;
  std::array<std::string, 3> shown;
  std::string errorColumn;  // a sum too great to show: its column and why
  std::string error;
};

// The document's own properties, each kept in a column of its own whose value
// is on the first line: the project name and the rule of the lines that leave
// their edition or head factor empty.
enum class Property { Project, DefaultEdition, DefaultHeadFactor };
inline constexpr std::size_t kPropertyCount = 3;
// Its column's own name ("default_edition").
std::string_view PropertyName(Property property);
// Its column's Chinese caption ("默认定额版本"), or its own name where it has none.
std::string_view PropertyCaption(Property property);
// The property a header names, by its own name or caption, ignoring ASCII
// case and surrounding spaces.
std::optional<Property> PropertyNamed(std::string_view header);

// The rule the texts of a default edition and head factor give (empty: the
// program's own). Throws std::runtime_error naming the property at fault.
Rule ReadDefaults(std::string_view edition, std::string_view headFactor, char decimalSeparator);

// The document's defaults as a file holds them, read line by line: the first
// line read gives them, a later one may only leave them empty or repeat them.
class FileDefaults {
 public:
  FileDefaults() = default;
  // Finds the two columns in the file's header.
  explicit FileDefaults(std::span<const std::string_view> header);
  // Reads one line's record. Returns true for the first line: Texts() and
  // Over() now hold its values. Throws CsvError at the line, naming the
  // column, for a value that cannot be read or one that differs on a later
  // line.
  bool Read(long line, std::span<const std::string_view> record, char decimalSeparator);
  // The edition and head factor texts as the file has them.
  const std::array<std::string, 2>& Texts() const { return texts_; }
  // The file's defaults over base: what the file leaves empty stays base's.
  Rule Over(const Rule& base) const;

 private:
  std::array<int, 2> columns_{-1, -1};
  std::array<std::string, 2> texts_;
  char separator_ = '.';
  bool read_ = false;
};

// A line list held in memory: the header and every line's field texts as the
// file has them (known and unknown columns in file order, byte for byte), each
// line computed as tarvalin-batch computes it, and totals per kind kept up to
// date as lines change. Result columns and totals rows in a file read are
// dropped: they are recomputed.
//
// Document properties live in columns of their own: their values on the
// first line. The columns are taken out of the lines on reading and put back,
// at their places, on writing.
class Document {
 public:
  // An empty list with every known column and `line` and `notes`.
  explicit Document(char decimalSeparator = '.');
  // A list with these header cells and no lines. Throws std::runtime_error
  // for a header that misses a required column or names one twice.
  Document(std::vector<std::string> header, char decimalSeparator);

  // Reads a line list (UTF-8 with or without BOM, or GB18030). Throws
  // CsvError (with its line) for a malformed file, std::runtime_error for an
  // unreadable one or a header that cannot be used.
  static Document Read(const std::string& path, char decimalSeparator);

  // Writes the header, every line's inputs and results, and the totals rows.
  void Write(Writer& writer) const;
  // The whole file as CSV for spreadsheets: UTF-8 with a BOM, CRLF.
  std::string CsvText() const;

  char DecimalSeparator() const { return separator_; }

  // Columns: the input and unknown columns, as the header names them.
  std::size_t ColumnCount() const { return header_.size(); }
  const std::vector<std::string>& Header() const { return header_; }
  const Layout& ColumnLayout() const { return layout_; }
  // The column position of a known column, -1 when the list has none.
  int IndexOf(Column column) const { return layout_[column]; }
  // Appends a column (a known one or free text); returns its position.
  int AddColumn(std::string name);
  // Takes the last column away again, with its fields.
  void RemoveLastColumn();

  // Lines.
  std::size_t RowCount() const { return rows_.size(); }
  // The field texts of a line, one per column.
  const std::vector<std::string>& Fields(std::size_t row) const { return rows_[row].fields; }
  const std::string& Field(std::size_t row, std::size_t column) const {
    return rows_[row].fields[column];
  }
  const Results& ResultsOf(std::size_t row) const { return rows_[row].results; }

  // Each change recomputes only the lines it touches and adjusts the totals.
  void SetField(std::size_t row, std::size_t column, std::string text);
  // Inserts lines before row; each is cut or padded to the column count.
  void InsertRows(std::size_t row, std::vector<std::vector<std::string>> lines);
  // Removes count lines from row and hands back their fields.
  std::vector<std::vector<std::string>> RemoveRows(std::size_t row, std::size_t count);
  // Moves one line so that it ends up at position to.
  void MoveRow(std::size_t from, std::size_t to);

  // The totals of every kind that has a computed line, in the kinds' order.
  std::vector<KindTotals> Totals() const;
  // Lines that could not be computed.
  long ErrorCount() const { return errors_; }

  const std::string& Project() const { return PropertyText(Property::Project); }
  void SetProject(std::string name) {
    properties_[static_cast<std::size_t>(Property::Project)] = std::move(name);
  }

  // A property's text as the file keeps it; empty where the list has none.
  const std::string& PropertyText(Property property) const {
    return properties_[static_cast<std::size_t>(property)];
  }
  // The rule of the lines that leave their edition or head factor empty.
  const Rule& Defaults() const { return defaults_; }
  // Sets the texts of the default edition and head factor (empty: the
  // program's own) and recomputes the lines that follow them. Throws
  // std::runtime_error naming the property for a text that cannot be read,
  // and changes nothing then.
  void SetDefaults(std::string edition, std::string headFactor);
  // Whether a line leaves its edition or head factor to the defaults.
  bool FollowsDefaults(std::size_t row) const;

 private:
  struct Row {
    std::vector<std::string> fields;
    Results results;
  };
  struct Sums {
    long lines = 0;
    std::array<__int128, 3> hundredths{};
  };

  // Takes a new header: every line is fitted to it and recomputed.
  void Relayout(std::vector<std::string> header);
  void Compute(Row& row);
  void Count(const Row& row, int sign);
  Sums& SumsOf(Kind kind);

  char separator_;
  std::vector<std::string> header_;
  Layout layout_;
  std::deque<Row> rows_;  // grows without moving its lines
  std::vector<std::pair<Kind, Sums>> sums_;
  long errors_ = 0;
  std::array<std::string, kPropertyCount> properties_;
  Rule defaults_;
  // The property columns of the file read, in its order, each with the
  // number of the document's columns before it.
  struct Placed {
    std::size_t before;
    Property property;
    std::string header;  // as the file names it
  };
  std::vector<Placed> placed_;
};

// The list as an Excel workbook: the columns and totals the CSV has,
// quantities as numbers. Whole or not at all; throws std::runtime_error.
void WriteWorkbook(const Document& document, const std::string& path);

}  // namespace linelist
