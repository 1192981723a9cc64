#include "calcsheet/Source.h"

#include <utility>

namespace calcsheet {

std::optional<linelist::Bill::Numbered> Source::Shown(std::uint32_t id) const {
  if (id >= numbers_.size() || numbers_[id] == 0) return std::nullopt;
  return linelist::Bill::Numbered{id, numbers_[id]};
}

void Source::SetOrder(std::vector<linelist::Bill::Numbered> order) {
  order_ = std::move(order);
  numbers_.clear();
  for (const linelist::Bill::Numbered& n : order_) {
    if (n.id >= numbers_.size()) numbers_.resize(n.id + 1);
    numbers_[n.id] = n.number;
  }
}

DocumentSource::DocumentSource(const linelist::Document& document) : document_(document) {
  rows_ = document.RowCount();
  errors_ = document.ErrorCount();
  for (std::size_t row = 0; row < rows_; ++row) totals_.Add(document.ResultsOf(row));
  SetOrder(document.BillOrder());
}

void DocumentSource::Walk(std::size_t from,
                          const std::function<bool(const SheetLine&)>& each) const {
  for (std::size_t row = from; row < document_.RowCount(); ++row) {
    const std::vector<std::string_view> fields = document_.Fields(row);
    if (!each({row, fields, document_.ResultsOf(row)})) return;
  }
}

FileSource::FileSource(std::string path, char decimalSeparator)
    : path_(std::move(path)), separator_(decimalSeparator), stamp_(linelist::StampOf(path_)) {
  const auto start = [&] {
    // Made with the list's brackets and work defaults, which its first line gives.
    summary_.emplace(list_.Brackets(), separator_);
    bill_.emplace(list_.BillSettings(), list_.Brackets(), separator_);
  };
  linelist::Document::Stream(path_, separator_, list_,
                             [&](const linelist::Document::StreamedLine& line) {
                               if (!summary_) start();
                               ++rows_;
                               if (line.results.fault) ++errors_;
                               totals_.Add(line.results);
                               summary_->Add(list_.ColumnLayout(), line.fields, line.results);
                               bill_->Add(list_.ColumnLayout(), line.fields, line.results);
                             });
  if (!summary_) start();
  Check();
  SetOrder(bill_->Order());
}

void FileSource::Check() const {
  if (!(linelist::StampOf(path_) == stamp_)) throw FileChanged();
}

void FileSource::Walk(std::size_t from, const std::function<bool(const SheetLine&)>& each) const {
  struct Stopped {};
  Check();
  linelist::Document list(separator_);
  std::size_t rows = 0;
  try {
    linelist::Document::Stream(
        path_, separator_, list, [&](const linelist::Document::StreamedLine& line) {
          ++rows;
          if (line.row >= from && !each({line.row, line.fields, line.results})) throw Stopped{};
        });
  } catch (const Stopped&) {
    Check();
    return;
  } catch (...) {
    Check();  // a file changed into one that cannot be read is said to have changed
    throw;
  }
  if (rows != rows_) throw FileChanged();
  Check();
}

}  // namespace calcsheet
