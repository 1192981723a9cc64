#pragma once

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace tarvalin {

class LabeledEdit;
class TForm1;

// The heat-tracing dialog: widens the pipe page's diameter for tracing pipes.
class TForm2 : public QWidget {
 public:
  explicit TForm2(TForm1* form1);

  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  LabeledEdit* LabeledEdit7;
  LabeledEdit* LabeledEdit8;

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
