#include "linelist/file/writers.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "linelist/file/csv_reader.h"
#include "quantities/quantities.h"

namespace linelist {
namespace {

// The bytes that make a field need quotes, looked up rather than searched for
// one by one: most fields hold none of them.
constexpr std::array<bool, 256> kQuoted = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
  return table;
}();

}  // namespace

CsvWriter::CsvWriter(std::FILE* file, std::string name, bool forSpreadsheets)
    : file_(file),
      name_(std::move(name)),
      forSpreadsheets_(forSpreadsheets),
      lineEnd_(forSpreadsheets ? "\r\n" : "\n") {
  buffer_.resize(kFlushAt + (1 << 16));
  if (forSpreadsheets) used_ = std::strlen(std::strcpy(buffer_.data(), "\xEF\xBB\xBF"));
}

void CsvWriter::Row(std::span<const Cell> cells, RowStyle) {
  // Room for the worst case: every byte a quote, doubled, in quotes, after
  // an apostrophe.
  std::size_t room = used_ + std::strlen(lineEnd_);
  for (const Cell& cell : cells) room += 2 * cell.text.size() + 4;
  if (room > buffer_.size()) buffer_.resize(room);
  char* out = buffer_.data() + used_;
  bool first = true;
  for (const Cell& cell : cells) {
    if (!first) *out++ = ',';
    first = false;
    if (cell.verbatim) {
      out = std::copy(cell.text.begin(), cell.text.end(), out);
      continue;
    }
    std::size_t apostrophes = 0;
    const bool marked = !cell.number && MayBeFormula(cell.text) &&
                        TakenForFormula(cell.text, &apostrophes) &&
                        (forSpreadsheets_ || apostrophes > 0);
    // Copied as it is while looking for a byte that needs quotes, and copied
    // again in quotes in the rare case one turns up.
    char* start = out;
    if (marked) *out++ = '\'';
    bool quoted = false;
    for (const char c : cell.text) {
      *out++ = c;
      quoted |= kQuoted[static_cast<unsigned char>(c)];
    }
    if (!quoted) continue;
    out = start;
    *out++ = '"';
    if (marked) *out++ = '\'';
    for (const char c : cell.text) {
      if (c == '"') *out++ = '"';
      *out++ = c;
    }
    *out++ = '"';
  }
  for (const char* end = lineEnd_; *end != '\0'; ++end) *out++ = *end;
  used_ = static_cast<std::size_t>(out - buffer_.data());
  if (used_ >= kFlushAt) Flush();
}

void CsvWriter::Flush() {
  if (used_ != 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) {
    throw std::system_error(errno, std::generic_category(), name_);
  }
  used_ = 0;
}

void CsvWriter::Finish() {
  Flush();
  if (std::fflush(file_) != 0) throw std::system_error(errno, std::generic_category(), name_);
}

namespace {

// text with every character XML 1.0 forbids replaced by U+FFFD: control
// characters other than tab and line ends, U+FFFE and U+FFFF. Counts the
// replacements and the UTF-16 units of the result.
std::string XmlText(std::string_view text, int& replaced, std::size_t& units) {
  std::string out;
  out.reserve(text.size());
  replaced = 0;
  units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    const bool nonCharacter = c == 0xEF && i + 2 < text.size() &&
                              static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                              (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE;
    if (control || nonCharacter) {
      out += "\xEF\xBF\xBD";
      ++replaced;
      ++units;
      if (nonCharacter) i += 2;
      continue;
    }
    out += static_cast<char>(c);
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return out;
}

// The double nearest to a quantity's text, as std::from_chars rounds it
// once: the extended value ParseNumber gives, rounded again to a double, may
// be the neighbour of the nearest one. Throws as ParseNumber does for a text
// that is no number; a text beyond a double's range gives an infinity.
double NearestDouble(std::string_view text, char separator) {
  const quantities::Number extended = quantities::ParseNumber(text, separator);
  char plain[64];
  if (text.size() < sizeof plain) {
    std::replace_copy(text.begin(), text.end(), plain, separator, '.');
    double nearest;
    const std::from_chars_result read = std::from_chars(plain, plain + text.size(), nearest);
    if (read.ec == std::errc() && read.ptr == plain + text.size()) return nearest;
  }
  return static_cast<double>(extended);
}

// A number libxlsxwriter printed, in the fewest digits that read back as the
// same double, laid out as printf's %G lays it out (fixed from 1E-04 up to
// 16 digits before the point, otherwise with an exponent): 0.07 rather than
// 0.07000000000000001. Any other text is left as it is.
std::string ShortestNumber(std::string_view printed) {
  double value;
  const std::from_chars_result read =
      std::from_chars(printed.data(), printed.data() + printed.size(), value);
  if (read.ec != std::errc() || read.ptr != printed.data() + printed.size()) {
    return std::string(printed);
  }
  char scientific[40];  // "-d.dddde-ddd", the shortest digits
  char* end = std::to_chars(scientific, scientific + sizeof scientific, value,
                            std::chars_format::scientific)
                  .ptr;
  *end = '\0';
  const char* e = std::find(scientific, end, 'e');
  const int exponent = std::atoi(e + 1);
  std::string digits;
  for (const char* p = scientific; p != e; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  std::string out = scientific[0] == '-' ? "-" : "";
  if (exponent < -4 || exponent >= 16) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    return out + (exponent < 0 ? "E-" : "E+") + (power.size() < 2 ? "0" : "") + power;
  }
  if (exponent < 0)
    return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

// libxlsxwriter prints every number with "%.16G", a digit more than the 15
// a double always keeps: the double nearest to 0.94 is written
// 0.9399999999999999.
// Excel reads it back as the same double, but a program that takes the text
// sees the tail. In constant-memory mode a worksheet's rows wait in a
// temporary file until the workbook is closed; once its last row is written,
// they are copied once with each number's text shortened.
void ShortenNumbers(lxw_worksheet* sheet) {
  lxw_worksheet_write_single_row(sheet);  // the last row, still held
  std::FILE* from = sheet->optimize_tmpfile;
  if (from == nullptr) return;
  std::FILE* to = lxw_tmpfile(nullptr);
  if (to == nullptr) throw std::runtime_error("cannot make a temporary file for a worksheet");
  if (std::fflush(from) != 0 || std::fseek(from, 0, SEEK_SET) != 0) {
    const int error = errno;
    std::fclose(to);
    throw std::system_error(error, std::generic_category(), "a worksheet's rows");
  }
  std::string pending, out;
  std::vector<char> chunk(1 << 16);
  bool last = false;
  while (!last) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), from);
    last = got < chunk.size();
    pending.append(chunk.data(), got);
    // What may still be cut short: a value not yet closed, or a tag not yet
    // ended, waits for the next piece.
    std::size_t safe = pending.size();
    if (!last) {
      const std::size_t open = pending.rfind("<v>");
      const std::size_t tag = pending.rfind('<');
      if (open != std::string::npos && pending.find("</v>", open) == std::string::npos) {
        safe = open;
      } else if (tag != std::string::npos && pending.find('>', tag) == std::string::npos) {
        safe = tag;
      }
    }
    out.clear();
    std::size_t at = 0;
    for (std::size_t open; (open = pending.find("<v>", at)) < safe;) {
      const std::size_t close = pending.find("</v>", open + 3);
      if (close == std::string::npos) break;
      out.append(pending, at, open + 3 - at);
      out += ShortestNumber(std::string_view(pending).substr(open + 3, close - open - 3));
      at = close;
    }
    out.append(pending, at, safe - at);
    pending.erase(0, safe);
    if (std::fwrite(out.data(), 1, out.size(), to) != out.size()) {
      const int error = errno;
      std::fclose(to);
      throw std::system_error(error, std::generic_category(), "a worksheet's rows");
    }
  }
  const bool failed = std::ferror(from) != 0;
  std::fclose(from);
  sheet->optimize_tmpfile = to;
  sheet->file = to;
  if (failed) throw std::runtime_error("cannot read back a worksheet's rows");
}

}  // namespace

XlsxWriter::XlsxWriter(const std::string& path, char decimalSeparator, Warn warn, unsigned maxRows)
    : path_(path), separator_(decimalSeparator), warn_(std::move(warn)), maxRows_(maxRows) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  workbook_ = workbook_new_opt(path.c_str(), &options);
  if (workbook_ == nullptr) throw std::runtime_error(path + ": cannot start a workbook");
  bold_ = workbook_add_format(workbook_);
  format_set_bold(bold_);
  wrap_ = workbook_add_format(workbook_);
  format_set_text_wrap(wrap_);
  format_set_align(wrap_, LXW_ALIGN_VERTICAL_TOP);
  const char* patterns[4] = {"0", "0.0", "0.00", "0.000"};
  for (int totals = 0; totals < 2; ++totals) {
    for (int p = 0; p < 4; ++p) {
      places_[totals][p] = workbook_add_format(workbook_);
      format_set_num_format(places_[totals][p], patterns[p]);
      if (totals) format_set_bold(places_[totals][p]);
    }
  }
}

XlsxWriter::~XlsxWriter() {
  if (workbook_ != nullptr) workbook_close(workbook_);
}

void XlsxWriter::Open(const std::string& name) {
  if (sheet_ != nullptr) {
    FitColumns();
    ShortenNumbers(sheet_);
  }
  sheet_ = workbook_add_worksheet(workbook_, name.c_str());
  if (sheet_ == nullptr) throw std::runtime_error("cannot add the worksheet " + name);
  row_ = 0;
  widths_.clear();
}

void XlsxWriter::Row(std::span<const Cell> cells, RowStyle style) {
  if (sheet_ == nullptr && style == RowStyle::Header && held_.empty()) {
    // Refused at the header's line, as it would be written.
    if (cells.size() > LXW_COL_MAX) {
      throw std::runtime_error("more columns than a worksheet holds (" +
                               std::to_string(LXW_COL_MAX) + ")");
    }
    heldTexts_.assign(cells.size(), {});
    held_.assign(cells.begin(), cells.end());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      heldTexts_[i] = cells[i].text;
      held_[i].text = heldTexts_[i];
    }
    return;
  }
  if (sheet_ == nullptr) {
    Open(WorksheetName(title_));
    if (!held_.empty()) WriteRow(held_, RowStyle::Header);
  }
  WriteRow(cells, style);
}

bool XlsxWriter::NewTable(std::string_view name) {
  if (sheet_ == nullptr) Row({}, RowStyle::Body);  // the list's own sheet first, if still empty
  Open(std::string(name));
  return true;
}

namespace {

// How wide a text shows, in narrow characters: a CJK character counts two.
unsigned ShownWidth(std::string_view text) {
  unsigned width = 0, widest = 0;  // of the lines a wrapped text shows
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n') {
      widest = std::max(widest, width);
      width = 0;
    } else if ((b & 0xC0) != 0x80) {
      width += b >= 0xE0 ? 2 : 1;
    }
  }
  return std::max(widest, width);
}

}  // namespace

void XlsxWriter::FitColumns() {
  for (std::size_t col = 0; col < widths_.size(); ++col) {
    if (widths_[col] == 0) continue;
    const double width = std::min(widths_[col] + 2u, 60u);
    worksheet_set_column(sheet_, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width,
                         nullptr);
  }
}

void XlsxWriter::WriteRow(std::span<const Cell> cells, RowStyle style) {
  if (row_ >= maxRows_) {
    throw std::runtime_error("more rows than a worksheet holds (" + std::to_string(maxRows_) + ")");
  }
  if (cells.size() > LXW_COL_MAX) {
    throw std::runtime_error("more columns than a worksheet holds (" + std::to_string(LXW_COL_MAX) +
                             ")");
  }
  if (widths_.size() < cells.size()) widths_.resize(cells.size());
  // The rows down to the header stay in view: a title above it too.
  if (style == RowStyle::Header) worksheet_freeze_panes(sheet_, row_ + 1, 0);
  const bool strong = style != RowStyle::Body;
  for (std::size_t col = 0; col < cells.size(); ++col) {
    const Cell& cell = cells[col];
    if (cell.text.empty()) continue;
    widths_[col] = std::max(widths_[col], ShownWidth(cell.value.empty() ? cell.text : cell.value));
    lxw_error error;
    std::optional<double> value;
    if (cell.number) {
      try {
        value = NearestDouble(cell.text, separator_);
      } catch (const quantities::Error&) {
        value = HUGE_VAL;  // a shown text rounded past the largest extended value
      }
      if (!std::isfinite(*value)) {
        value.reset();
        if (warn_) warn_(col, "beyond the range of a workbook's numbers; written as text");
      }
    } else if (style == RowStyle::Body && !cell.formula) {
      value = PlainNumber(cell.text);
    }
    if (cell.formula && !cell.value.empty()) {
      // Its value kept with it, so that a reader that computes nothing sees
      // the same number.
      const double result = NearestDouble(cell.value, separator_);
      lxw_format* format = places_[style == RowStyle::Totals][cell.places > 3 ? 3 : cell.places];
      error = worksheet_write_formula_num(sheet_, row_, static_cast<lxw_col_t>(col),
                                          std::string(cell.text).c_str(), format, result);
    } else if (cell.formula) {
      // Empty until its inputs are filled in, as a pricing suite expects.
      error = worksheet_write_formula_str(sheet_, row_, static_cast<lxw_col_t>(col),
                                          std::string(cell.text).c_str(), nullptr, "");
    } else if (value) {
      lxw_format* format = strong ? bold_ : nullptr;
      if (cell.number && cell.places >= 0)
        format = places_[style == RowStyle::Totals][cell.places > 3 ? 3 : cell.places];
      error = worksheet_write_number(sheet_, row_, static_cast<lxw_col_t>(col), *value, format);
    } else {
      int replaced;
      std::size_t units;
      const std::string text = XmlText(cell.text, replaced, units);
      if (units > kMaxCellText) {
        throw std::runtime_error("a text longer than a worksheet cell holds (" +
                                 std::to_string(kMaxCellText) + " characters)");
      }
      if (replaced > 0 && warn_) {
        warn_(col,
              std::to_string(replaced) + " character(s) a workbook cannot hold, written as U+FFFD");
      }
      error = worksheet_write_string(sheet_, row_, static_cast<lxw_col_t>(col), text.c_str(),
                                     cell.wrap ? wrap_
                                     : strong  ? bold_
                                               : nullptr);
    }
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
  }
  ++row_;
}

void XlsxWriter::Finish() {
  if (sheet_ == nullptr) Row({}, RowStyle::Body);  // a workbook holds at least its list's sheet
  FitColumns();
  ShortenNumbers(sheet_);
  errno = 0;
  const lxw_error error = workbook_close(workbook_);
  // The library names its own step; the system's reason, a full disk say,
  // is left in errno.
  const int system = errno;
  workbook_ = nullptr;
  if (error == LXW_NO_ERROR) return;
  if (system != 0) throw std::system_error(system, std::generic_category(), path_);
  throw std::runtime_error(lxw_strerror(error));
}

std::string WorksheetName(std::string_view project) {
  std::string name;
  std::size_t characters = 0;
  for (const char c : project) {
    if (c == '\0' || std::strchr("[]:*?/\\", c) != nullptr) continue;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && characters++ == 31) break;
    name += c;
  }
  const std::size_t first = name.find_first_not_of(" '");
  const std::size_t last = name.find_last_not_of(" '");
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The names of the workbook's other worksheets are taken.
  if (name.empty() || lower == "history" || name == "汇总" || name == "分部分项工程量清单" ||
      name == "定额工程量") {
    return "清单";
  }
  return name;
}

std::optional<double> PlainNumber(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t whole = i - start;
  if (whole == 0 || (whole > 1 && text[start] == '0')) return std::nullopt;
  std::size_t digits = text[start] == '0' ? 0 : whole;
  if (i < text.size() && text[i] == '.') {
    const std::size_t point = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == point || text[i - 1] == '0') return std::nullopt;
    // Zeros after the point count only once a significant digit came first.
    std::size_t from = point;
    if (digits == 0) {
      while (text[from] == '0') ++from;
    }
    digits += i - from;
  }
  if (i != text.size() || digits > 15) return std::nullopt;
  if (text == "-0") return std::nullopt;
  return std::strtod(std::string(text).c_str(), nullptr);
}

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& why, platform::Trouble trouble,
                         std::string chinese = {}) {
  throw WriteError(path, why, trouble, std::move(chinese));
}

// After a function of platform/ failed.
[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  Refuse(path, why, platform::LastTrouble());
}

// The temporary file being written, for a program that removes it when a
// signal ends it: swapped whole, so that a handler never reads it half-written.
// One per thread: the window program writes its autosaved copy on a worker
// while the window may save; a program that removes it on a signal has one.
thread_local char pendingName[PATH_MAX + 1];
thread_local std::atomic<const char*> pending{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

void SetPending(const std::string& temporary) {
  pending.store(nullptr);
  if (temporary.empty()) return;
  const std::size_t n = std::min(temporary.size(), sizeof pendingName - 1);
  std::memcpy(pendingName, temporary.data(), n);
  pendingName[n] = '\0';
  pending.store(pendingName);
}

}  // namespace

const char* PendingTemporary() {
  return pending.load();
}

AtomicOutput::AtomicOutput(std::string path, std::optional<Identity> sameAs)
    : path_(std::move(path)), target_(path_) {
  std::string why;
  if (!platform::FollowLinks(&target_, &why)) Refuse(target_, why);
  platform::Target existing;
  if (!platform::Inspect(target_, &existing, &why)) Refuse(path_, why);
  if (existing.exists) {
    if (!existing.regular) {
      Refuse(path_,
             existing.device ? "a device's name, not a file; nothing was written"
                             : "not a regular file; nothing was written",
             existing.device ? platform::Trouble::ReservedName : platform::Trouble::Other,
             "不是普通文件，未写入任何内容");
    }
    if (sameAs && existing.id == *sameAs) {
      Refuse(path_, "this is the input file; nothing was written", platform::Trouble::Other,
             "这是输入文件，未写入任何内容");
    }
    if (!existing.writable) Refuse(path_, why);
  }
  // Made and named to a signal handler as one step: a signal in between
  // would leave an empty temporary file that no handler knows of.
  platform::WithSignalsHeld([&] {
    file_ = platform::CreateBeside(target_, &temporary_, &why);
    if (file_ != nullptr) SetPending(temporary_);
  });
  if (file_ == nullptr) Refuse(path_, why);
}

AtomicOutput::~AtomicOutput() {
  if (file_ != nullptr) std::fclose(file_);
  if (!committed_) platform::RemoveFile(temporary_);
  SetPending("");
}

std::FILE* AtomicOutput::File() {
  return file_;
}

void AtomicOutput::Close() {
  if (file_ == nullptr) return;
  std::string why;
  const bool flushed = platform::SyncFile(file_, &why);
  const int error = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  // What stdio held back may meet a full disk only now.
  if (!flushed && error == ENOSPC) throw std::system_error(error, std::generic_category(), path_);
  if (!flushed) Refuse(path_, why);
  if (!closed) {
    const int error = errno;
    Refuse(path_, std::strerror(error), platform::TroubleOfErrno(error));
  }
}

void AtomicOutput::Commit() {
  std::string why;
  if (file_ != nullptr) {
    Close();
  } else if (!platform::SyncPath(temporary_, &why)) {
    // A writer that wrote the temporary path itself has closed it.
    Refuse(path_, why);
  }
  bool replaced = false;
  platform::WithSignalsHeld([&] {
    replaced = platform::ReplaceFile(temporary_, target_, &why);
    if (replaced) SetPending("");
  });
  if (!replaced) Refuse(path_, why);
  committed_ = true;
  if (!platform::SyncFolder(platform::Folder(target_), &why)) Refuse(path_, why);
}

void WriteWhole(const std::string& path, std::string_view bytes) {
  AtomicOutput output(path);
  std::FILE* file = output.File();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    throw std::system_error(errno, std::generic_category(), path);
  }
  output.Commit();
}

}  // namespace linelist
