#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "linelist/document/bill_places.h"
#include "linelist/document/packed_texts.h"
#include "linelist/file/list_file.h"
#include "linelist/lines/bill.h"
#include "linelist/lines/compute.h"
#include "linelist/lines/doubts.h"
#include "linelist/lines/summary.h"
#include "linelist/lines/totals.h"

namespace linelist {

// A line as a document gives it out and takes it back (to undo a removal,
// to sort): its fields and whether it was read with bytes that are not
// UTF-8, a mark that goes with the line wherever it is put.
struct Line {
  Line() = default;
  // A new line is its fields alone.
  Line(std::vector<std::string> texts)
      : fields(std::move(texts)) {}  // NOLINT(google-explicit-constructor)
  Line(std::initializer_list<std::string> texts) : fields(texts) {}
  std::vector<std::string> fields;
  bool strayBytes = false;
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
  // The most columns a list may have: a file with more is refused on
  // reading, rather than held in the window as a table nobody can use.
  static constexpr std::size_t kMaxColumns = 1000;

  // An empty list with every known column and `line` and `notes`.
  explicit Document(char decimalSeparator = '.');
  // A list with these header cells and no lines. Throws std::runtime_error
  // for a header that misses a required column or names one twice.
  Document(std::vector<std::string> header, char decimalSeparator);

  // Reads a line list (UTF-8 with or without BOM, or GB18030) from a regular
  // file. Throws NotAFile for a name that stands for none, ListError (with its
  // line) for a malformed file or one of more than kMaxColumns columns,
  // HeaderError for a header that cannot be used, std::runtime_error for an
  // unreadable one. With a mapping, reads a file that is no line list as it
  // says, its kind in the lines that give none.
  static Document Read(const std::string& path, char decimalSeparator,
                       const ColumnMapping* mapping = nullptr);

  // A line as Read keeps it, computed, while Stream reads the file; valid
  // during the call.
  struct StreamedLine {
    std::size_t row;
    std::span<const std::string_view> fields;
    const Results& results;
  };
  // Reads the file as Read does without keeping its lines, for a front end
  // that walks a long list once per pass: list becomes the list without
  // lines (its header, with the columns of lines too wide for it, and its
  // properties once the first line is read), and each line is given as Read
  // would keep it, computed as the document computes it. Throws as Read.
  static void Stream(const std::string& path, char decimalSeparator, Document& list,
                     const std::function<void(const StreamedLine& line)>& onLine);

  // Writes the header, every line's inputs and results with their errors
  // worded in language, the totals rows, and for an output that holds more
  // than one table, the summary.
  void Write(Writer& writer, Language language) const;
  // In the list's own language.
  void Write(Writer& writer) const;
  // The language the list is written in (ListLanguage): a list made in the
  // sheet is Chinese, one read keeps the language of its file.
  Language FileLanguage() const;
  // The whole file as CSV for spreadsheets: UTF-8 with a BOM, CRLF.
  std::string CsvText() const;
  // The same, telling progress the part of the lines written now and then;
  // nothing when it answers false.
  std::optional<std::string> CsvText(const std::function<bool(double done)>& progress) const;

  char DecimalSeparator() const { return separator_; }

  // Columns: the input and unknown columns, as the header names them.
  std::size_t ColumnCount() const { return header_.size(); }
  const std::vector<std::string>& Header() const { return header_; }
  const Layout& ColumnLayout() const { return layout_; }
  // The column position of a known column, -1 when the list has none.
  int IndexOf(Column column) const { return layout_[column]; }
  // The column a name stands for, in either language: a known column
  // ("diameter", 直径(mm)), a free column ("line", 管线号/位号) or a header
  // of exactly that text; -1 for none.
  int ColumnFor(std::string_view name) const;
  // Appends a column (a known one or free text); returns its position.
  int AddColumn(std::string name);
  // Takes the last column away again, with its fields.
  void RemoveLastColumn();

  // Lines.
  std::size_t RowCount() const { return rows_.size(); }
  // The field texts of a line as it has them: up to one per column, and
  // fewer where it ends early (one wide line widens no other). Valid until
  // the line changes.
  std::vector<std::string_view> Fields(std::size_t row) const { return FieldsOf(*rows_[row]); }
  // A field, empty past the end of its line; valid until the line changes.
  std::string_view Field(std::size_t row, std::size_t column) const {
    const Row& line = *rows_[row];
    return column < line.fields ? line.texts[column] : std::string_view();
  }
  // A line's results, made from what the line keeps of them.
  Results ResultsOf(std::size_t row) const { return ResultsOf(*rows_[row]); }
  // The same but for their texts, as the line keeps them.
  const ResultFigures& FiguresOf(std::size_t row) const { return rows_[row]->figures; }
  // The sizes of a computed line that look typed wrong (line_rules).
  std::vector<SizeDoubt> DoubtsOf(std::size_t row) const { return DoubtsOf(*rows_[row]); }

  // Each change recomputes only the lines it touches and adjusts the totals.
  void SetField(std::size_t row, std::size_t column, std::string text);
  // Several fields of one line, computing it once: (column, text) each.
  void SetFields(std::size_t row, std::span<const std::pair<std::size_t, std::string>> fields);
  // Inserts lines before row; each is cut to the column count.
  void InsertRows(std::size_t row, std::vector<Line> lines);
  // Removes count lines from row and hands them back, marks and all.
  std::vector<Line> RemoveRows(std::size_t row, std::size_t count);
  // A copy of a line, as RemoveRows would give it.
  Line LineAt(std::size_t row) const;
  // Moves one line so that it ends up at position to.
  void MoveRow(std::size_t from, std::size_t to);
  // Puts every line in a new order: order[place] is the line that goes
  // there, each line once. The lines are not computed again and nothing is
  // counted anew but where the bill's items first appear.
  void Reorder(std::span<const std::size_t> order);

  // The totals of every kind that has a computed line, in the kinds' order.
  std::vector<KindTotals> Totals() const;
  // Lines that could not be computed.
  long ErrorCount() const { return errors_; }

  // Whether a line read with bytes that are not UTF-8 still holds the
  // U+FFFD they became: such a line is an error (StrayBytesError), as in
  // tarvalin-batch, until its text is mended.
  bool HasStrayBytes(std::size_t row) const;
  // The lines that have, in order.
  std::vector<std::size_t> StrayByteRows() const;
  // Once written, U+FFFD is the lines' own text, as a file read again shows:
  // their mark goes and they are computed.
  void ForgetStrayBytes();

  const std::string& Project() const { return PropertyText(Property::Project); }
  void SetProject(std::string name) {
    properties_[static_cast<std::size_t>(Property::Project)] = std::move(name);
  }

  // Sets the cover's texts (kCoverProperty, then the 编制说明); empty: none.
  void SetCover(const std::array<std::string, kCoverProperties + 1>& texts) {
    for (std::size_t i = 0; i < kCoverProperties; ++i) {
      properties_[static_cast<std::size_t>(kCoverProperty[i])] = texts[i];
    }
    properties_[static_cast<std::size_t>(Property::SheetNotes)] = texts[kCoverProperties];
  }

  // A property's text as the file keeps it; empty where the list has none.
  const std::string& PropertyText(Property property) const {
    return properties_[static_cast<std::size_t>(property)];
  }
  // The rule of the lines that leave their edition or head factor empty.
  const Rule& Defaults() const { return defaults_; }
  // Sets the texts of the default edition, head factor and pipe series
  // (empty: the program's own) and recomputes the lines that follow them.
  // Throws FaultError naming the property for a text that cannot be
  // read, and changes nothing then.
  void SetDefaults(std::string edition, std::string headFactor, std::string series);
  // The same, keeping the pipe series.
  void SetDefaults(std::string edition, std::string headFactor) {
    SetDefaults(std::move(edition), std::move(headFactor), PropertyText(Property::PipeSeries));
  }
  // The brackets of the summary for pricing, and setting them (none: each
  // distinct diameter and thickness its own group).
  SummaryBrackets Brackets() const;
  void SetBrackets(const SummaryBrackets& brackets);
  // The summary of the computed lines. Made in one pass when first asked
  // for (and again after the brackets or the columns change), then kept up
  // to date line by line.
  std::vector<SummaryRow> Summary() const;
  // The same with each group's key, and one group's row (none when no line
  // is in it).
  std::vector<std::pair<linelist::Summary::Key, SummaryRow>> SummaryGroups() const;
  std::vector<linelist::Summary::Key> SummaryKeys() const { return KeptSummary().Keys(); }
  std::optional<SummaryRow> SummaryGroup(const linelist::Summary::Key& key) const;
  // The groups changed since this was last asked (all of them the first
  // time, and after the brackets or the columns change), for a view that
  // shows the summary without taking every group on each edit.
  linelist::Summary::Changes TakeSummaryChanges();
  // What reading the file noticed without refusing it (brackets that
  // cannot be read), for the front end to say.
  const std::vector<Notice>& ReadNotices() const { return notices_; }
  // Whether the file was GB18030 (GBK) rather than UTF-8: CsvText is UTF-8
  // whatever the list was read from.
  bool ReadAsGb18030() const { return gb18030_; }

  // The list's work defaults and bill settings, as read from its
  // properties (linelist/words/work.h).
  const WorkDefaults& BillSettings() const { return work_; }
  // Sets the texts of the kWorkProperty properties (empty: none, or the
  // program's own) and recounts the bill. Throws FaultError naming the
  // property for a text that cannot be read, and changes nothing then.
  void SetWork(const std::array<std::string, kWorkProperties>& texts);
  // The bill of quantities, made when first asked for and then kept up to
  // date per line changed; its rows numbered in the lines' order. The bill
  // itself gives what a line feeds (Bill().FeedsOf).
  const linelist::Bill& Bill() const { return KeptBill(); }
  std::vector<BillRow> BillRows() const;
  // The same rows by their items, for a reader that makes them one at a
  // time (Bill().Row).
  std::vector<linelist::Bill::Numbered> BillOrder() const;
  // The summary itself, which a reader can walk group by group.
  const linelist::Summary& KeptGroups() const { return KeptSummary(); }
  // Where an item stands in the lines' order (BillPlaces::FirstOf): the
  // rows are numbered by their code, then by it, then by id.
  std::uint64_t BillPlace(std::uint32_t id) const { return KeptBillPlaces().FirstOf(id); }
  // The items whose figures or place changed since this was last asked
  // (all of them the first time, and after the bill is made anew), for a
  // view that shows the bill without taking every item on each edit.
  linelist::Bill::Changes TakeBillChanges();
  // What one line feeds, its items by their ids among BillRows().
  std::vector<LineFeed> FeedsOf(std::size_t row) const {
    return KeptBill().FeedsOf(layout_, Fields(row), ResultsOf(row));
  }
  // Whether a line leaves its edition or head factor to the defaults.
  bool FollowsDefaults(std::size_t row) const;

 private:
  // How many documents hold a line; a copy of a line has one.
  class Owners {
   public:
    Owners() = default;
    Owners(const Owners&) {}
    Owners& operator=(const Owners&) { return *this; }
    std::atomic<std::uint32_t> count{1};
  };
  // A line as held: a million of them must fit an office PC, so its texts
  // are packed into one block and its results kept as figures beside them.
  struct Row {
    // The fields (none past the last that is not empty), then, once
    // computed, the results' texts (kResultTexts) and its doubts, two
    // bytes each (column, doubt).
    PackedTexts texts;
    mutable Owners owners;
    std::uint32_t fields : 31 = 0;     // how many of texts are fields
    std::uint32_t strayBytes : 1 = 0;  // read with bytes that are not UTF-8
    ResultFigures figures;
  };
  static std::vector<std::string_view> FieldsOf(const Row& row);
  static Results ResultsOf(const Row& row);
  static std::vector<SizeDoubt> DoubtsOf(const Row& row);
  // Takes fields (which may point into the line's own texts), results and
  // doubts.
  static void Keep(Row& row, std::span<const std::string_view> fields, Results results,
                   std::span<const SizeDoubt> doubts = {});
  // A line, shared with the copies of the document taken since it last
  // changed (a copy costs a pointer a line, so a snapshot can be written on
  // another thread): changing it copies it first while a copy shares it.
  // The count of owners is the line's own, so a line costs one allocation.
  class Held {
   public:
    Held() : row_(new Row) {}
    Held(const Held& other) : row_(other.row_) {
      row_->owners.count.fetch_add(1, std::memory_order_relaxed);
    }
    Held(Held&& other) noexcept : row_(std::exchange(other.row_, nullptr)) {}
    Held& operator=(Held other) noexcept {
      std::swap(row_, other.row_);
      return *this;
    }
    ~Held() { Release(row_); }
    const Row& operator*() const { return *row_; }
    const Row* operator->() const { return row_; }
    // Only this document makes new owners of a line, so a count of one
    // cannot be overtaken by another thread taking it.
    Row& Edit() {
      if (row_->owners.count.load(std::memory_order_acquire) > 1) {
        Row* own = new Row(*row_);
        Release(row_);
        row_ = own;
      }
      return *row_;
    }

   private:
    // A copy dropped on another thread (a snapshot written) lets go of the
    // lines it shared: the last owner frees a line.
    static void Release(const Row* row) {
      if (row != nullptr && row->owners.count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete row;
      }
    }
    Row* row_;
  };
  // The summary and the bill kept, which a copy of the document does not
  // take: it makes its own when asked.
  struct KeptOnly {
    std::optional<linelist::Summary> summary;
    // The bill, with the items each line feeds, in the lines' order.
    std::optional<linelist::Bill> bill;
    std::optional<BillPlaces> order;
    KeptOnly() = default;
    KeptOnly(const KeptOnly&) {}
    KeptOnly(KeptOnly&&) = default;
    KeptOnly& operator=(const KeptOnly& other) {
      if (this != &other) {
        summary.reset();
        bill.reset();
        order.reset();
      }
      return *this;
    }
    KeptOnly& operator=(KeptOnly&&) = default;
  };

  // Reads the file into list's header and properties, giving each line's
  // fields as the document keeps them (views valid during the call) and
  // whether it was read with bytes that are not UTF-8, before it is computed.
  static void ReadFile(
      const std::string& path, char decimalSeparator, const ColumnMapping* mapping, Document& list,
      const std::function<void(std::vector<std::string_view>& fields, bool strayBytes)>& onLine);
  // A line's results, as the document computes them, and its doubts if asked.
  Results Computed(std::span<const std::string_view> fields, bool strayBytes,
                   std::vector<SizeDoubt>* doubts) const;
  // Takes a new header: every line is fitted to it and recomputed.
  void Relayout(std::vector<std::string> header);
  static bool Marked(std::span<const std::string_view> fields, bool strayBytes);
  // Computes a line with these fields, which it then keeps.
  void Compute(Row& row, std::vector<std::string_view> fields);
  void Compute(Row& row) { Compute(row, FieldsOf(row)); }
  // The one place a line, the one at `at`, is counted into (sign 1) or
  // taken out of (-1) everything kept from all lines: the error count, the
  // totals, the summary, the bill. A change takes a line out with the
  // fields and results it was counted with, then counts it in again.
  void Count(const Row& row, int sign, std::size_t at);
  // The summary, made in one pass when there is none.
  linelist::Summary& KeptSummary() const;
  // The bill, made in one pass when there is none, and its items' order.
  linelist::Bill& KeptBill() const;
  BillPlaces& KeptBillPlaces() const;
  void DropBill() {
    kept_.bill.reset();
    kept_.order.reset();
  }

  char separator_;
  // The columns the header names; those past them hold only the fields of
  // lines too wide for it, which are errors until those fields go.
  std::vector<std::string> header_;
  std::size_t named_ = 0;
  Layout layout_;
  std::deque<Held> rows_;  // grows without moving its lines
  linelist::Totals totals_;
  // None until first asked for: a list nobody summarises pays nothing for
  // it. The bill is made with work_.
  mutable KeptOnly kept_;
  WorkDefaults work_;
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
  std::vector<Notice> notices_;
  bool gb18030_ = false;
};

// Writes document.CsvText() as the whole of a file, streamed through an
// AtomicOutput rather than held whole first. Throws as WriteWhole does.
void WriteCsvFile(const Document& document, const std::string& path);

// The list as an Excel workbook: the columns and totals the CSV has under
// their Chinese captions, errors in Chinese, numbers as numbers, and the
// summary. Whole or not at all; throws std::runtime_error. progress is told
// the part of the lines written, 0 to 1, now and then; when it answers false
// the workbook is given up: false, nothing written.
bool WriteWorkbook(const Document& document, const std::string& path,
                   const std::function<bool(double done)>& progress = {});

}  // namespace linelist
