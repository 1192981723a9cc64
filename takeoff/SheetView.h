#pragma once

#include <QTableView>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace tarvalin {

class FrozenColumns;
class SheetModel;

// The sheet's cell delegate: the kind is chosen from a list.
QAbstractItemDelegate* MakeSheetDelegate(SheetModel* model, QObject* parent);

// The table with a spreadsheet's habits: typing starts an edit, Enter moves
// down and Tab right, Delete clears the selected cells, pastes fill the
// selection cell by cell, and the clipboard speaks tab-separated cells.
class SheetView : public QTableView {
 public:
  // The width a column's cells ask for, grey hints included; WidenToContents
  // gives a column at least that.
  int ContentWidth(int column) const { return sizeHintForColumn(column); }
  void WidenToContents(int column) {
    setColumnWidth(column, std::max(columnWidth(column), ContentWidth(column)));
  }
  explicit SheetView(QWidget* parent = nullptr);
  ~SheetView() override;
  void SetSheetModel(SheetModel* model);
  using QTableView::edit;

  // One selected cell as its text alone; a block as tab-separated text,
  // its columns' names first.
  QString SelectionAsTsv() const;
  // Tab-separated rows, with or without a header record, inserted as new
  // lines after the current one. Returns how many lines were added.
  int PasteTsv(const QString& text);
  // Tab-separated cells put over the cells as a spreadsheet does: one value
  // fills every selected cell; a block goes from the selection's top-left
  // cell, repeated over a selection that holds it a whole number of times,
  // adding lines where it runs past the last. A block that would reach the
  // result columns is refused whole (std::runtime_error), nothing changed.
  // A header record the sheet's own copies carry is left out.
  void PasteOnto(const QString& text);
  void Copy();
  // Copies, then clears the selected cells.
  void Cut();
  void Paste();
  void PasteAsLines();
  void ClearSelectedCells(const QString& what = "清除");
  // Each selected column's top selected cell copied into the selected cells
  // below it; a selection on one line takes the line above.
  void FillDown();
  // Puts what the open cell editor holds into the list and closes it, as
  // Enter would without moving on.
  void CommitEditor();
  // The lines the selection touches, first and count.
  std::pair<int, int> SelectedLines() const;
  // Columns as wide as their contents, the kinds' captions at least.
  void FitColumns();
  // The widest a column is made for its contents: room for its caption, and
  // beyond that for a long error or note only as far as it reads at a glance
  // (the rest is in its tooltip or editor).
  int WidthCap(int column) const;
  // After a frozen column's editor closed: the keys that closed it move on
  // as in the sheet's own cells.
  void EditorClosed(QAbstractItemDelegate::EndEditHint hint);
  // The kind, line and result columns that stay in view.
  FrozenColumns* Frozen() const { return frozen_; }
  // The sheet's column header and those of the frozen columns over it.
  std::vector<QHeaderView*> ColumnHeaders() const;
  // Keeps a cell clear of the frozen columns that lie over the sheet.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Where a paste goes: the cells it sets, within the rectangle it covers
  // (its columns as shown, the kind and line first).
  struct CellArea {
    int top = 0, left = 0, bottom = 0, right = 0;
    std::vector<std::tuple<int, int, std::string>> cells;  // row, column, text
  };
  // header: the names the block was copied under, if any.
  CellArea PasteArea(const std::vector<std::vector<std::string>>& block,
                     const std::vector<std::string>& header) const;
  void MoveDown();
  // A cell pasted under header into a column, as the column will read it;
  // refused (std::runtime_error) where the column cannot hold it.
  std::string Pasted(const std::string& header, int column, const std::string& cell) const;
  // A column's place as shown, and the column shown at a place.
  int Visual(int column) const;
  int Logical(int visual) const;
  // Asks what to do with a pasted first record that looks like a header but
  // names no column: dropped (true, block without it), pasted as a line
  // (true), or the paste given up (false).
  bool KeepFirstRecord(std::vector<std::vector<std::string>>& block);

  // Widens the columns whose cells on the changed lines (those in view and
  // the first 200 others) need more room than they have and than they needed
  // before, up to WidthCap: a column the user narrowed stays so until its
  // cells ask for more again. Never narrows.
  void Grow(int top, int bottom, int left, int right);
  // How many lines of each column are measured for its width at most.
  int MeasuredLines() const;

  SheetModel* model_ = nullptr;
  FrozenColumns* frozen_ = nullptr;
  // The widest each column's cells have asked for since the list was shown.
  std::vector<int> grownTo_;
};

}  // namespace tarvalin
