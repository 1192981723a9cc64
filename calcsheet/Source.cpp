#include "calcsheet/Source.h"

#include <utility>

namespace calcsheet {

std::optional<linelist::Bill::Numbered> Source::Shown(std::uint32_t id) const {
  if (id >= numbers_.size() || numbers_[id] == 0) return std::nullopt;
  return linelist::Bill::Numbered{id, numbers_[id]};
}

void Source::SetOrder(std::vector<linelist::Bill::Numbered> order) const {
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
  linelist::Document::Stream(path_, separator_, list_,
                             [&](const linelist::Document::StreamedLine& line) {
                               // Made with the list's brackets, which its first line gives.
                               if (!summary_) summary_.emplace(list_.Brackets(), separator_);
                               ++rows_;
                               if (line.results.fault) ++errors_;
                               totals_.Add(line.results);
                               summary_->Add(list_.ColumnLayout(), line.fields, line.results);
                             });
  if (!summary_) summary_.emplace(list_.Brackets(), separator_);
  Check();
}

const linelist::Summary& FileSource::Grouped() const {
  if (!summary_) {
    summary_.emplace(list_.Brackets(), separator_);
    Read([&](const linelist::Document::StreamedLine& line) {
      summary_->Add(list_.ColumnLayout(), line.fields, line.results);
    });
  }
  return *summary_;
}

const linelist::Bill& FileSource::Bill() const {
  if (!bill_) {
    bill_.emplace(list_.BillSettings(), list_.Brackets(), separator_);
    Read([&](const linelist::Document::StreamedLine& line) {
      bill_->Add(list_.ColumnLayout(), line.fields, line.results);
    });
    // The same file gives the same order each time it is read.
    if (BillOrder().empty()) SetOrder(bill_->Order());
  }
  return *bill_;
}

void FileSource::Done(Part part) const {
  if (part == Part::Grouped) summary_.reset();
  if (part == Part::Bill) bill_.reset();
}

void FileSource::Check() const {
  if (!(linelist::StampOf(path_) == stamp_)) throw FileChanged();
}

void FileSource::Read(
    const std::function<void(const linelist::Document::StreamedLine&)>& each) const {
  Walk(0, [&](const SheetLine& line) {
    each({line.row, line.fields, line.results});
    return true;
  });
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
          if (line.row >= from && !each({line.row, line.fields, line.results})) {
            throw Stopped{};
          }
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
