#pragma once

#include <QWidget>
#include <vector>

#include "linelist/lines/page_line.h"

class QLabel;
class QPushButton;

namespace tarvalin {

class LabeledEdit;
class TForm1;

// The nozzle dialog: adds nozzles and manholes to the vessel one at a time and
// hands the running totals to the vessel page.
// Its controls are made on first use (see EnsureBuilt), not at start-up.
class TForm3 : public QWidget {
 public:
  explicit TForm3(TForm1* form1);
  // Makes the controls unless they exist already, with the totals a reset
  // before then left. Showing the dialog does this first.
  void EnsureBuilt();
  void setVisible(bool visible) override;

  QLabel* Label1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  LabeledEdit* LabeledEdit1 = nullptr;
  LabeledEdit* LabeledEdit2 = nullptr;
  LabeledEdit* LabeledEdit3 = nullptr;
  LabeledEdit* LabeledEdit4 = nullptr;
  LabeledEdit* LabeledEdit5 = nullptr;
  LabeledEdit* LabeledEdit6 = nullptr;

  void FormShow();
  void FormClose();
  void BitBtn1Click();
  void BitBtn2Click();
  // The vessel page starts every showing with no nozzle totals.
  void ResetTotals();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TForm1* form1_;
  int NozzleCount = 0;                       // additions since the dialog was last shown
  bool totalsReset_ = false;                 // before the controls were made
  std::vector<linelist::NozzleItem> items_;  // what the running totals hold
};

}  // namespace tarvalin
