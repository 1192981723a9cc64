#include "linelist/writers.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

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

bool NeedsQuotes(std::string_view text) {
  for (const char c : text) {
    if (kQuoted[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

}  // namespace

CsvWriter::CsvWriter(std::FILE* file, std::string name, bool forSpreadsheets)
    : file_(file), name_(std::move(name)), lineEnd_(forSpreadsheets ? "\r\n" : "\n") {
  buffer_.reserve(1 << 20);
  if (forSpreadsheets) buffer_ += "\xEF\xBB\xBF";
}

void CsvWriter::Row(std::span<const Cell> cells, RowStyle) {
  bool first = true;
  for (const Cell& cell : cells) {
    if (!first) buffer_ += ',';
    first = false;
    if (!NeedsQuotes(cell.text)) {
      buffer_ += cell.text;
      continue;
    }
    buffer_ += '"';
    for (char c : cell.text) {
      if (c == '"') buffer_ += '"';
      buffer_ += c;
    }
    buffer_ += '"';
  }
  buffer_ += lineEnd_;
  if (buffer_.size() >= (1 << 20)) Flush();
}

void CsvWriter::Flush() {
  if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    throw std::runtime_error(name_ + ": " + std::strerror(errno));
  }
  buffer_.clear();
}

void CsvWriter::Finish() {
  Flush();
  if (std::fflush(file_) != 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
}

XlsxWriter::XlsxWriter(const std::string& path, char decimalSeparator)
    : separator_(decimalSeparator) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  workbook_ = workbook_new_opt(path.c_str(), &options);
  if (workbook_ == nullptr) throw std::runtime_error(path + ": cannot start a workbook");
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  worksheet_freeze_panes(sheet_, 1, 0);
  bold_ = workbook_add_format(workbook_);
  format_set_bold(bold_);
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

void XlsxWriter::Row(std::span<const Cell> cells, RowStyle style) {
  if (row_ >= LXW_ROW_MAX) throw std::runtime_error("more lines than a worksheet holds");
  const bool strong = style != RowStyle::Body;
  for (std::size_t col = 0; col < cells.size(); ++col) {
    const Cell& cell = cells[col];
    if (cell.text.empty()) continue;
    lxw_error error;
    if (cell.number) {
      const double value = static_cast<double>(quantities::ParseNumber(cell.text, separator_));
      lxw_format* format = strong ? bold_ : nullptr;
      if (cell.places >= 0)
        format = places_[style == RowStyle::Totals][cell.places > 3 ? 3 : cell.places];
      error = worksheet_write_number(sheet_, row_, static_cast<lxw_col_t>(col), value, format);
    } else {
      const std::string text(cell.text);
      error = worksheet_write_string(sheet_, row_, static_cast<lxw_col_t>(col), text.c_str(),
                                     strong ? bold_ : nullptr);
    }
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
  }
  ++row_;
}

void XlsxWriter::Finish() {
  const lxw_error error = workbook_close(workbook_);
  workbook_ = nullptr;
  if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

AtomicOutput::AtomicOutput(std::string path) : path_(std::move(path)) {
  std::string pattern = path_ + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error(path_ + ": " + std::strerror(errno));
  temporary_ = pattern;
  // mkstemp makes the file private; the result gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    close(fd);
    unlink(temporary_.c_str());
    throw std::runtime_error(path_ + ": " + std::strerror(errno));
  }
}

AtomicOutput::~AtomicOutput() {
  if (file_ != nullptr) std::fclose(file_);
  if (!committed_) unlink(temporary_.c_str());
}

std::FILE* AtomicOutput::File() {
  return file_;
}

void AtomicOutput::Close() {
  if (file_ != nullptr && std::fclose(file_) != 0) {
    file_ = nullptr;
    throw std::runtime_error(path_ + ": " + std::strerror(errno));
  }
  file_ = nullptr;
}

void AtomicOutput::Commit() {
  Close();
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    throw std::runtime_error(path_ + ": " + std::strerror(errno));
  }
  committed_ = true;
}

}  // namespace linelist
