#pragma once

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace tarvalin {

class LabeledEdit;
class TForm1;

// The heat-tracing dialog: widens the pipe page's diameter for tracing pipes.
// Its controls are made on first use (see EnsureBuilt), not at start-up.
class TForm2 : public QWidget {
 public:
  explicit TForm2(TForm1* form1);
  // Makes the controls, running FormCreate, unless they exist already. Showing
  // the dialog does this first.
  void EnsureBuilt();
  void setVisible(bool visible) override;

  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  LabeledEdit* LabeledEdit7 = nullptr;
  LabeledEdit* LabeledEdit8 = nullptr;

  void FormCreate();
  void RadioButton1Click();
  void RadioButton2Click();
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  void Highlight(QRadioButton* chosen, QRadioButton* other);

  TForm1* form1_;
};

}  // namespace tarvalin
