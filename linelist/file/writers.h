#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace linelist {

struct Cell {
  std::string_view text;
  bool number = false;  // a shown quantity
  int places = 2;       // its decimal places in a workbook; -1 for as many as it has
  // For a CSV writer only: text known to need no quotes, copied as it
  // stands: fields already joined by commas (CsvReader::Verbatim), or a
  // quantity shown with a decimal point.
  bool verbatim = false;
  // For a workbook only: text of several lines, shown wrapped; or a formula
  // ("=F3*G3") rather than a text.
  bool wrap = false;
  bool formula = false;
  // For a formula, the shown text of the value it gives, kept in the
  // workbook as its result until the spreadsheet computes it again.
  std::string_view value = {};
};

enum class RowStyle { Header, Body, Totals };

class Writer {
 public:
  virtual ~Writer() = default;
  virtual void Row(std::span<const Cell> cells, RowStyle style) = 0;
  // Whether Row takes verbatim cells.
  virtual bool TakesVerbatim() const { return false; }
  // Whether the output is read by people rather than programs: a header of
  // captions rather than the file's own column names.
  virtual bool ForPeople() const { return false; }
  // The project's name, for an output that shows it; before the first line.
  virtual void Title(std::string_view) {}
  // Starts a further table named name after what was written; false for an
  // output that holds only one, which then writes nothing more.
  virtual bool NewTable(std::string_view) { return false; }
  // Throws std::runtime_error when the output could not be written whole.
  virtual void Finish() = 0;
};

// RFC 4180 CSV. For spreadsheets: a UTF-8 byte order mark, CRLF, and a text
// a spreadsheet would evaluate as a formula behind an apostrophe; any CSV: a
// text that already is one behind apostrophes with one more (see
// TakenForFormula in csv_reader.h), so that the reader gives back every text
// as it was.
class CsvWriter : public Writer {
 public:
  CsvWriter(std::FILE* file, std::string name, bool forSpreadsheets);
  void Row(std::span<const Cell> cells, RowStyle style) override;
  bool TakesVerbatim() const override { return true; }
  void Finish() override;

 private:
  void Flush();

  static constexpr std::size_t kFlushAt = 1 << 20;

  std::FILE* file_;
  std::string name_;
  bool forSpreadsheets_;
  const char* lineEnd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// An Excel workbook written row by row in constant memory: quantities as
// numbers, and any other cell whose text a number gives back unchanged; the
// rows down to a worksheet's header frozen, totals in bold, columns as wide as their texts. Its
// first worksheet is named after the project (WorksheetName).
//
// What Excel would call damaged is never written: characters XML 1.0 forbids
// become U+FFFD, and a quantity beyond the range of a double is written as
// text; each such mend is told to warn. A row, column or cell beyond Excel's
// limits throws std::runtime_error as soon as it is reached.
class XlsxWriter : public Writer {
 public:
  // The column (from 0) of a cell written other than as given, and how.
  using Warn = std::function<void(std::size_t column, const std::string& what)>;
  static constexpr std::size_t kMaxCellText = 32767;  // UTF-16 units, as Excel counts

  XlsxWriter(const std::string& path, char decimalSeparator, Warn warn = nullptr,
             unsigned maxRows = 1048576);
  ~XlsxWriter() override;
  void Row(std::span<const Cell> cells, RowStyle style) override;
  bool ForPeople() const override { return true; }
  void Title(std::string_view project) override { title_ = project; }
  bool NewTable(std::string_view name) override;
  void Finish() override;

 private:
  void Open(const std::string& name);
  void WriteRow(std::span<const Cell> cells, RowStyle style);
  void FitColumns();

  std::string path_;
  lxw_workbook* workbook_;
  lxw_worksheet* sheet_ = nullptr;
  std::string title_;
  // The header, kept until the first line has named the project.
  std::vector<std::string> heldTexts_;
  std::vector<Cell> held_;
  std::vector<unsigned> widths_;  // the widest text of each column, in narrow characters
  lxw_format* bold_;
  lxw_format* wrap_;
  lxw_format* places_[2][4];  // [totals][decimal places]
  char separator_;
  Warn warn_;
  unsigned maxRows_;
  unsigned row_ = 0;
};

// A worksheet's name for a project's: without the characters Excel forbids
// ([]:*?/\) and the spaces and apostrophes around it, at most 31
// characters; "清单" for a name that leaves nothing or one Excel keeps.
std::string WorksheetName(std::string_view project);

// The number a workbook cell may hold instead of text: only for a text that
// reads back as itself, a plain decimal with a point, no leading zero, no
// trailing fractional zero and at most 15 significant digits.
std::optional<double> PlainNumber(std::string_view text);

// A file that could not be written: what() names it and says why, reason
// only says why, as the system put it, and trouble what it comes down to.
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& name, const std::string& why, platform::Trouble trouble,
             std::string chinese = {})
      : std::runtime_error(name + ": " + why),
        reason(why),
        trouble(trouble),
        chinese(std::move(chinese)) {}
  std::string reason;
  platform::Trouble trouble;
  std::string chinese;  // the reason in Chinese, where this program gives one
};

// The output appears whole or not at all: it is written beside the requested
// file under a temporary name, flushed to the disk, and renamed over it only
// once complete; on an error the temporary file is removed, and a program
// that is ended by a signal removes it through PendingTemporary. A symbolic link is followed and
// the file it points to replaced, keeping that file's permission bits, unless it is another user's
// link in a sticky folder anyone may write.
//
// Refused, with nothing written: a name that exists and is not a regular file
// (a device, a pipe, a folder), a file the user could not write, and the file
// the output is read from (sameAs: its device and inode, when there is one).
class AtomicOutput {
 public:
  using Identity = platform::FileId;
  explicit AtomicOutput(std::string path, std::optional<Identity> sameAs = std::nullopt);
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  const std::string& TemporaryPath() const { return temporary_; }
  std::FILE* File();  // the temporary file opened for writing
  void Close();       // for a writer that opens the temporary path itself
  void Commit();      // flushes and closes what is open and renames; throws on failure

 private:
  std::string path_;    // as the user named it, for messages
  std::string target_;  // the file replaced, after following links
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

// Writes bytes as the whole of a file, through an AtomicOutput. Throws
// std::system_error when they cannot be written (a full disk is
// std::errc::no_space_on_device), WriteError when the file cannot be made
// or replaced. Either way the file is as it was.
void WriteWhole(const std::string& path, std::string_view bytes);

// The temporary file an AtomicOutput of this thread is writing now, or
// nullptr: safe to call from a signal handler, which may remove it before the
// program ends.
const char* PendingTemporary();

}  // namespace linelist
