#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPersistentModelIndex>
#include <QTableView>
#include <vector>

namespace tarvalin {

class SheetModel;
class SheetView;

// One band of frozen columns: a table over the sheet's model and selection
// laid over the sheet, showing only its own columns. Its cells are edited in
// place; the keys that end an edit go on as in the sheet. Its rows are the
// sheet's, at the sheet's heights and scroll, whatever changed first.
class FrozenBand : public QTableView {
 public:
  FrozenBand(SheetView* sheet, const char* name);
  bool EditHere(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    return edit(index, trigger, event);
  }
  // Puts what its open editor holds into the list and closes it.
  void CommitEditor();
  // Takes the sheet's vertical scroll, range and pixel offset as they are.
  void FollowSheet();
  // The sheet scrolls, the band follows: it never scrolls on its own.
  void scrollTo(const QModelIndex&, ScrollHint) override {}

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void updateGeometries() override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  SheetView* sheet_;
  QPersistentModelIndex editing_;
};

// The columns that stay in view while the inputs scroll: kind and line on the
// left, the results on the right, so that each line can be checked against
// its inputs at any window width (as Qt's frozen column example does it); a
// window too narrow for every result freezes the last ones it has room for.
class FrozenColumns : public QObject {
 public:
  FrozenColumns(SheetView* sheet, SheetModel* model);
  ~FrozenColumns() override;

  // Which columns are frozen: after the columns change.
  void Refresh();
  // Lays the bands over the sheet: after it is resized or its columns are.
  void Place();
  bool IsFrozen(int column) const;
  // The sheet's edit of a frozen cell, made in the band that shows it.
  bool Edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event);
  void CommitEditor();
  // How much of the sheet's viewport the bands cover at the left and right.
  int LeftWidth() const;
  int RightWidth() const;
  std::vector<QTableView*> Bands() const { return {left_, right_}; }

 private:
  FrozenBand* BandOf(int column) const;
  void Show(FrozenBand* band, const std::vector<int>& columns);

  SheetView* sheet_;
  SheetModel* model_;
  FrozenBand* left_;
  FrozenBand* right_;
  std::vector<int> leftColumns_;
  std::vector<int> results_;       // every result column
  std::vector<int> rightColumns_;  // the results the window has room to freeze
};

}  // namespace tarvalin
