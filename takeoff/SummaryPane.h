#pragma once

#include <QDialog>
#include <QDockWidget>
#include <array>
#include <optional>
#include <vector>

#include "linelist/lines/summary.h"

class QLineEdit;
class QTableWidget;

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

// The summary for pricing beside the sheet: groups of lines by kind, edition,
// diameter and thickness, kept up to date; copied as tab-separated cells.
class SummaryPane : public QDockWidget {
 public:
  explicit SummaryPane(SheetModel* model, QWidget* parent = nullptr);
  // The table as tab-separated cells with its captions first.
  std::string Tsv() const;

 private:
  void Refresh();
  void EditBrackets();

  SheetModel* model_;
  QTableWidget* table_;
  std::vector<linelist::SummaryRow> rows_;
};

}  // namespace tarvalin
