#pragma once

#include <QDialog>
#include <QModelIndex>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvalin {

class SheetModel;
class SheetView;

// 查找和替换 over the sheet, as in a spreadsheet: line by line from the
// current cell, round to the start; result cells are found, never replaced.
class FindDialog : public QDialog {
 public:
  FindDialog(SheetModel* model, SheetView* view, QWidget* parent);

  // Shows the dialog, the text to find ready to be typed over.
  void Open();
  // Makes the next cell holding the text current; false when none does.
  bool FindNext();
  // Replaces the text in the current cell if it holds it, then finds the next.
  void Replace();
  // Every cell that takes typing, in one undo step; returns how many changed.
  int ReplaceAll();

 private:
  bool Holds(const QModelIndex& index) const;
  QString Replaced(const QModelIndex& index) const;
  void Say(const QString& text);

  SheetModel* model_;
  SheetView* view_;
  QLineEdit* find_;
  QLineEdit* replace_;
  QCheckBox* matchCase_;
  QLabel* status_;
};

}  // namespace tarvalin
