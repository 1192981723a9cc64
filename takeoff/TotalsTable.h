#pragma once

#include <QTableWidget>

namespace linelist {
class Document;
}

namespace tarvalin {

// The totals per kind below the sheet, a figure a cell, so that one figure
// copies as the number alone and into any spreadsheet.
class TotalsTable : public QTableWidget {
 public:
  explicit TotalsTable(QWidget* parent = nullptr);

  // Shows the document's totals; none when no line can be computed.
  void Show(const linelist::Document& document);
  // The selected figures: one as its text, several as tab-separated cells.
  QString SelectedText() const;
  void Copy();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitHeight();
};

}  // namespace tarvalin
