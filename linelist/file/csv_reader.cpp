#include "linelist/file/csv_reader.h"

#include <csv.h>

#include <array>
#include <cstring>
#include <exception>
#include <memory>

#include "linelist/file/input.h"
#include "linelist/words/wording.h"

namespace linelist {

namespace {

// What each byte is to the line scan.
enum ByteClass : unsigned char { kPlain, kComma, kQuote, kLineEnd };
constexpr std::array<ByteClass, 256> kClass = [] {
  std::array<ByteClass, 256> table;
  table.fill(kPlain);
  table[','] = kComma;
  table['"'] = kQuote;
  table['\r'] = kLineEnd;
  table['\n'] = kLineEnd;
  return table;
}();

// A plain number, which a spreadsheet reads as one however it begins: an
// optional sign, digits with a decimal point or comma, an exponent.
bool PlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// Every byte of a field is kept: number fields follow the calculator's own
// rules for spaces, and unknown columns pass through untouched.
int NoSpaces(unsigned char) {
  return 0;
}
}  // namespace

bool TakenForFormula(std::string_view text, std::size_t* apostrophes) {
  *apostrophes = text.find_first_not_of('\'');
  if (*apostrophes == std::string_view::npos) {
    *apostrophes = text.size();
    return false;
  }
  const std::string_view rest = text.substr(*apostrophes);
  switch (rest.front()) {
    case '+':
    case '-':
      // A sign alone is a dash to every spreadsheet, as it is in a note.
      return rest.size() > 1 && !PlainNumber(rest);
    case '=':
    case '@':
    case '\t':
    case '\r':
      return !PlainNumber(rest);
    default:
      return false;
  }
}

std::string_view Unprotected(std::string_view text) {
  std::size_t apostrophes;
  if (MayBeFormula(text) && TakenForFormula(text, &apostrophes) && apostrophes > 0) {
    text.remove_prefix(1);
  }
  return text;
}

CsvReader::CsvReader() : parser_(std::make_unique<csv_parser>()) {
  if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
  csv_set_space_func(parser_.get(), NoSpaces);
  // The field buffer grows by this much at a time; the default of 128 bytes
  // makes a long field cost thousands of reallocations.
  csv_set_blk_size(parser_.get(), 1 << 16);
}

CsvReader::~CsvReader() {
  csv_free(parser_.get());
}

void CsvReader::OnField(void* data, std::size_t size, void* self) {
  auto* reader = static_cast<CsvReader*>(self);
  if (reader->fieldCount_ == reader->fields_.size()) reader->fields_.emplace_back();
  reader->fields_[reader->fieldCount_++].assign(static_cast<const char*>(data), size);
}

void CsvReader::OnRecordEnd(int, void* self) {
  auto* reader = static_cast<CsvReader*>(self);
  // Field strings are reused from record to record, keeping their capacity.
  reader->views_.assign(reader->fields_.begin(), reader->fields_.begin() + reader->fieldCount_);
  for (std::string_view& field : reader->views_) field = Unprotected(field);
  const std::span<const std::string_view> fields(reader->views_);
  // Nothing may unwind through the parser's C frames: a failure is kept, the
  // records after it are ignored, and it is raised once the parser returns.
  if (!reader->failure_) {
    try {
      (*reader->handler_)(reader->recordLine_ != 0 ? reader->recordLine_ : reader->line_, fields);
    } catch (...) {
      reader->failure_ = std::current_exception();
    }
  }
  reader->fieldCount_ = 0;
  reader->recordLine_ = 0;
  reader->recordBytes_ = 0;
}

void CsvReader::Fail(Reason reason, const char* what) const {
  Fault fault{reason};
  if (what != nullptr) fault.text = std::string("malformed CSV: ") + what;
  throw ListError(recordLine_ != 0 ? recordLine_ : line_, std::move(fault));
}

void CsvReader::Feed(const char* data, std::size_t size) {
  const std::size_t parsed = csv_parse(parser_.get(), data, size, OnField, OnRecordEnd, this);
  if (failure_) std::rethrow_exception(failure_);
  if (parsed != size) {
    if (csv_error(parser_.get()) == CSV_EPARSE) Fail(Reason::StrayQuote);
    Fail(Reason::Other, csv_strerror(csv_error(parser_.get())));
  }
}

ListError RecordTooLong(long line) {
  Fault fault{Reason::RecordTooLong};
  fault.limit = CsvReader::kMaxRecord;
  return ListError(line, std::move(fault));
}

void CsvReader::TooLong() const {
  throw RecordTooLong(recordLine_ != 0 ? recordLine_ : line_);
}

CsvReader::ScannedLine CsvReader::Scan(const char* p, const char* end) {
  // Split at its commas as it is scanned: most lines hold no quote, and
  // their fields are the pieces between commas, as the parser would find them.
  quickFields_.clear();
  ScannedLine line{end, false, true};
  const char* field = p;
  for (const char* q = p;; ++q) {
    while (kClass[static_cast<unsigned char>(*q)] == kPlain) ++q;  // *end stops it
    if (q == end) return line;
    switch (kClass[static_cast<unsigned char>(*q)]) {
      case kPlain:
        break;
      case kComma:
        quickFields_.emplace_back(field, q - field);
        field = q + 1;
        break;
      case kQuote:
        line.quoteFree = false;
        break;
      case kLineEnd:
        quickFields_.emplace_back(field, q - field);
        line.stop = q + 1;
        line.ended = true;
        return line;
    }
  }
}

void CsvReader::QuickRecord(const char* p, const char* stop) {
  if (static_cast<std::size_t>(stop - p) > kMaxRecord) TooLong();
  verbatim_ = std::string_view(p, stop - 1 - p);
  for (std::string_view& field : quickFields_) {
    std::size_t apostrophes;
    if (!MayBeFormula(field) || !TakenForFormula(field, &apostrophes)) continue;
    // Written again, it is protected or unprotected: not as the file has it.
    verbatim_ = {};
    if (apostrophes > 0) field.remove_prefix(1);
  }
  (*handler_)(line_, quickFields_);
  verbatim_ = {};
}

void CsvReader::ReadAll(Utf8Input& input, const RecordHandler& handler, std::size_t chunk) {
  handler_ = &handler;
  // One byte more for a line end past what was read, which stops the scan.
  std::unique_ptr<char[]> buffer(new char[chunk + 1]);
  // Fed a line at a time, so that the parser's callbacks know their line. A
  // line ends with LF, CRLF or a lone CR, wherever the chunks end.
  for (std::size_t n; (n = input.Read(buffer.get(), chunk)) > 0;) {
    const char* p = buffer.get();
    char* end = buffer.get() + n;
    *end = '\n';
    while (p < end) {
      const auto [stop, ended, quoteFree] = Scan(p, end);
      // A line end alone starts no record (the LF of a CRLF cut from its CR
      // by the chunks included).
      const bool blank = stop - p == 1 && ended;
      // A whole line between records without quotes is split here; the
      // parser takes the rest, and lines cut by the chunks.
      if (recordLine_ == 0 && ended && quoteFree && !blank) {
        QuickRecord(p, stop);
      } else {
        if (recordLine_ == 0 && !blank) recordLine_ = line_;
        if (recordLine_ != 0) recordBytes_ += stop - p;
        if (recordBytes_ > kMaxRecord) TooLong();
        Feed(p, stop - p);
      }
      if (ended) {
        const char c = stop[-1];
        if (c == '\r' || !afterCr_) ++line_;
        afterCr_ = c == '\r';
      } else if (stop > p) {
        afterCr_ = false;
      }
      p = stop;
    }
  }
  const int finished = csv_fini(parser_.get(), OnField, OnRecordEnd, this);
  if (failure_) std::rethrow_exception(failure_);
  if (finished != 0) {
    if (csv_error(parser_.get()) == CSV_EPARSE) Fail(Reason::UnendedQuote);
    Fail(Reason::Other, csv_strerror(csv_error(parser_.get())));
  }
}

}  // namespace linelist
