#pragma once

#include <QWidget>
#include <vector>

#include "linelist/page_line.h"

class QLabel;
class QPushButton;

namespace tarvalin {

class LabeledEdit;
class TForm1;

// The nozzle dialog: adds nozzles and manholes to the vessel one at a time and
// hands the running totals to the vessel page.
class TForm3 : public QWidget {
 public:
  explicit TForm3(TForm1* form1);

  QLabel* Label1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  LabeledEdit* LabeledEdit1;
  LabeledEdit* LabeledEdit2;
  LabeledEdit* LabeledEdit3;
  LabeledEdit* LabeledEdit4;
  LabeledEdit* LabeledEdit5;
  LabeledEdit* LabeledEdit6;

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
  std::vector<linelist::NozzleItem> items_;  // what the running totals hold
};

}  // namespace tarvalin
