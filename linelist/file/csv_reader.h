#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/words/fault.h"

struct csv_parser;

namespace linelist {

class Utf8Input;

// Spreadsheets evaluate a CSV field that begins with =, +, -, @, a tab or a
// carriage return as a formula (=HYPERLINK(...), =cmd|...), unless it is a
// plain number such as -5 or a sign alone. A CSV for spreadsheets writes such a text behind
// an apostrophe, as spreadsheets themselves keep text that looks like a
// formula; the reader takes one apostrophe away from a field that is such a
// text behind apostrophes, and every writer adds one to a text that already
// is, so that any text reads back as it was written.

// Whether text, after any apostrophes it begins with, is one a spreadsheet
// would evaluate; *apostrophes says how many it begins with.
bool TakenForFormula(std::string_view text, std::size_t* apostrophes);
// Whether text could be such a text at all: it begins with an apostrophe or
// a byte a formula begins with. Most fields begin with neither, and need no
// closer look on every line.
inline bool MayBeFormula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '\'':
    case '+':
    case '-':
    case '=':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}
// The field a reader gives for text as a CSV holds it: one apostrophe fewer
// where the text is a formula behind apostrophes.
std::string_view Unprotected(std::string_view text);

// A record longer than CsvReader::kMaxRecord, at the line it starts on.
ListError RecordTooLong(long line);

// Reads RFC 4180 records (quoted fields with commas, quotes and line breaks;
// CRLF or LF) one at a time, with the line each record starts on.
class CsvReader {
 public:
  // The longest record accepted; a longer one is an error, not a memory hog.
  static constexpr std::size_t kMaxRecord = 1 << 20;

  // The fields are views into the reader's buffers, valid during the call.
  using RecordHandler = std::function<void(long line, std::span<const std::string_view> fields)>;

  CsvReader();
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Calls handler for every record, in order, reading chunk bytes at a time.
  // Throws ListError.
  void ReadAll(Utf8Input& input, const RecordHandler& handler, std::size_t chunk = 1 << 16);

  // During a call of the handler: the physical line its record ends on.
  long LastLine() const { return line_; }

  // During a call of the handler: the record's fields as the file held them,
  // joined by commas, when none of them holds a comma, quote or line break
  // or looks like a formula (see TakenForFormula); empty otherwise.
  std::string_view Verbatim() const { return verbatim_; }

 private:
  static void OnField(void* data, std::size_t size, void* self);
  static void OnRecordEnd(int terminator, void* self);
  // A line scanned from p: where it stops (past its line end, or at the end
  // of what was read), and whether it held no quote.
  struct ScannedLine {
    const char* stop;
    bool ended;
    bool quoteFree;
  };
  ScannedLine Scan(const char* p, const char* end);  // *end is a line end
  void QuickRecord(const char* p, const char* stop);
  void Feed(const char* data, std::size_t size);
  [[noreturn]] void Fail(Reason reason, const char* what = nullptr) const;
  [[noreturn]] void TooLong() const;

  std::unique_ptr<csv_parser> parser_;
  const RecordHandler* handler_ = nullptr;
  std::vector<std::string> fields_;
  std::vector<std::string_view> views_;
  std::vector<std::string_view> quickFields_;  // into the read buffer
  std::string_view verbatim_;
  std::size_t fieldCount_ = 0;
  long line_ = 1;         // the physical line being fed
  bool afterCr_ = false;  // the last byte fed was a CR
  long recordLine_ = 0;   // where the record being read began; 0 between records
  std::size_t recordBytes_ = 0;
  std::exception_ptr failure_;  // raised by the handler inside the parser
};

}  // namespace linelist
