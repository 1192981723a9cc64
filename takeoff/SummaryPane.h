#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QDockWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/lines/summary.h"

class QLineEdit;
class QTableView;

namespace tarvalin {

class SheetModel;

// The brackets of the summary, one line per kind: the upper bounds of its
// diameters and thicknesses in mm.
class BracketsDialog : public QDialog {
 public:
  BracketsDialog(const linelist::SummaryBrackets& brackets, char decimalSeparator,
                 QWidget* parent = nullptr);
  // The brackets as typed; nothing (the field at fault said) for a bound
  // that is not a positive number.
  std::optional<linelist::SummaryBrackets> Brackets();
  void accept() override;

 private:
  char separator_;
  // [kind][diameter, thickness], for every kind but none.
  std::vector<std::array<QLineEdit*, 2>> fields_;
};

// The summary's groups as a table, each a row of its cells as shown. It
// keeps only which groups it shows; a cell's text is the document's.
class SummaryModel : public QAbstractTableModel {
 public:
  // The rows shown anew by an update, or all of them.
  struct Touched {
    bool all = false;
    std::vector<int> rows;
  };

  explicit SummaryModel(const linelist::Document& document, QObject* parent = nullptr);
  // Shows what changed in the document's summary: the groups that came are
  // inserted, those that went removed, and changed figures told, one group
  // at a time; every group is taken anew when all changed or many did.
  Touched Show(const linelist::Summary::Changes& changes);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const linelist::Document& document_;
  std::vector<linelist::Summary::Key> keys_;  // in order, as the rows
  // The last row whose cells were asked for, as a view asks cell by cell.
  mutable int cached_ = -1;
  mutable std::array<std::string, linelist::kSummaryColumns> cells_;
};

// The summary for pricing beside the sheet: groups of lines by kind, edition,
// diameter and thickness, kept up to date; copied as tab-separated cells.
class SummaryPane : public QDockWidget {
 public:
  explicit SummaryPane(SheetModel* model, QWidget* parent = nullptr);
  // The table as tab-separated cells with its captions first.
  std::string Tsv() const;

 private:
  void Refresh();
  // Columns at least as wide as the rows shown anew ask for.
  void Widen(const SummaryModel::Touched& touched);
  void EditBrackets();

  SheetModel* model_;
  SummaryModel* groups_;
  QTableView* table_;
  bool inFront_ = false;  // shown, and its tab the one in front
};

}  // namespace tarvalin
