#pragma once

#include <QTableView>
#include <string>
#include <vector>

namespace tarvalin {

class SheetModel;

// The table with a spreadsheet's habits: typing starts an edit, Enter moves
// down and Tab right, Delete clears the selected cells, and the clipboard
// speaks tab-separated cells with a header.
class SheetView : public QTableView {
 public:
  explicit SheetView(QWidget* parent = nullptr);
  void SetSheetModel(SheetModel* model);

  // The selected cells as tab-separated text, their columns' names first.
  QString SelectionAsTsv() const;
  // Tab-separated rows, with or without a header record, inserted as new
  // lines after the current one. Returns how many lines were added.
  int PasteTsv(const QString& text);
  void Copy();
  void Paste();
  void ClearSelectedCells();
  // Puts what the open cell editor holds into the list and closes it, as
  // Enter would without moving on.
  void CommitEditor();
  // The lines the selection touches, first and count.
  std::pair<int, int> SelectedLines() const;
  // Columns as wide as their contents, the kinds' captions at least.
  void FitColumns();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void MoveDown();
  // Asks what to do with a pasted first record that looks like a header but
  // names no column: dropped (true, block without it), pasted as a line
  // (true), or the paste given up (false).
  bool KeepFirstRecord(std::vector<std::vector<std::string>>& block);

  SheetModel* model_ = nullptr;
};

}  // namespace tarvalin
