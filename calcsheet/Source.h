#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/file/file_stamp.h"
#include "linelist/lines/bill.h"
#include "linelist/lines/summary.h"
#include "linelist/lines/totals.h"

// What the calculation sheet is made from: the list (its header, rule and
// properties), what is summed over all its lines, and the lines one after
// another, from the document the sheet holds or read again from the file
// for each walk.
namespace calcsheet {

// A line as the sheet walks it; valid while it is given.
struct SheetLine {
  std::size_t row;
  std::span<const std::string_view> fields;
  const linelist::Results& results;
};

class Source {
 public:
  virtual ~Source() = default;
  // The list: its header, layout, rule and properties. Its lines are not
  // the source's (a file's list holds none).
  virtual const linelist::Document& List() const = 0;
  // The summary while its part of the sheet is walked, the bill while its
  // part and the lines are: each is let go after them (Done), so that a
  // file's source never holds both at once.
  virtual const linelist::Summary& Grouped() const = 0;
  virtual const linelist::Bill& Bill() const = 0;
  enum class Part { Grouped, Bill };
  virtual void Done(Part) const {}
  // Gives the lines from row on, in order, to each until it answers false.
  virtual void Walk(std::size_t from, const std::function<bool(const SheetLine&)>& each) const = 0;

  std::size_t RowCount() const { return rows_; }
  long ErrorCount() const { return errors_; }
  const linelist::EditionTotals& Totals() const { return totals_; }
  // The bill's rows in the order shown, each by its item (Bill().Row), once
  // the bill was asked for.
  const std::vector<linelist::Bill::Numbered>& BillOrder() const { return order_; }
  // An item as the bill shows it; none for one it does not show.
  std::optional<linelist::Bill::Numbered> Shown(std::uint32_t id) const;

 protected:
  void SetOrder(std::vector<linelist::Bill::Numbered> order) const;

  std::size_t rows_ = 0;
  long errors_ = 0;
  linelist::EditionTotals totals_;

 private:
  mutable std::vector<linelist::Bill::Numbered> order_;
  mutable std::vector<std::uint32_t> numbers_;  // by id, 0 for an item not shown
};

// The document the sheet holds, which it must not change while the sheet
// is made.
class DocumentSource : public Source {
 public:
  explicit DocumentSource(const linelist::Document& document);
  const linelist::Document& List() const override { return document_; }
  const linelist::Summary& Grouped() const override { return document_.KeptGroups(); }
  const linelist::Bill& Bill() const override { return document_.Bill(); }
  void Walk(std::size_t from, const std::function<bool(const SheetLine&)>& each) const override;

 private:
  const linelist::Document& document_;
};

// A list file the sheet reads again for each walk, holding only what is
// summed over its lines (the totals, the summary's groups, the bill's
// items), so that its memory does not grow with the lines.
class FileSource : public Source {
 public:
  // Reads the list once for its totals and summary. Throws as
  // Document::Read does.
  FileSource(std::string path, char decimalSeparator);
  const linelist::Document& List() const override { return list_; }
  // Read again when asked for after it was let go. These and Walk throw
  // FileChanged when the file is no longer the one first read, and as
  // Document::Read does.
  const linelist::Summary& Grouped() const override;
  const linelist::Bill& Bill() const override;
  void Done(Part part) const override;
  void Walk(std::size_t from, const std::function<bool(const SheetLine&)>& each) const override;

 private:
  void Check() const;
  // One pass over the file's lines.
  void Read(const std::function<void(const linelist::Document::StreamedLine&)>& each) const;

  std::string path_;
  char separator_;
  linelist::FileStamp stamp_;  // the file first read
  linelist::Document list_;
  mutable std::optional<linelist::Summary> summary_;
  mutable std::optional<linelist::Bill> bill_;
};

// The list file changed while its sheet was being made: its pages would
// not agree with one another.
struct FileChanged : std::runtime_error {
  FileChanged() : std::runtime_error("the list changed while its sheet was made") {}
};

}  // namespace calcsheet
