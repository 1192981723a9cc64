#include "calculator/Unit2d.h"

#include <QRadioButton>

#include "calculator/Toolkit.h"
#include "calculator/Unit1c.h"
#include "quantities/quantities.h"
#include "ui/Locale.h"

namespace tarvalin {

using quantities::NotEmpty;
using quantities::ParseNumber;

namespace {

const QString kEnterDiameter = QStringLiteral("请先输入直径数值");

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption,
                              QRect geometry) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setAutoFillBackground(true);
  return button;
}

}  // namespace

TForm2::TForm2(TForm1* form1) : QWidget(nullptr, Qt::Dialog), form1_(form1) {
  SetUpWindow(this, "Form2", QStringLiteral("加入伴热管工程量"), SansSerifFont(13),
              {397, 203, 317, 259});
}

void TForm2::setVisible(bool visible) {
  if (visible) EnsureBuilt();
  QWidget::setVisible(visible);
}

// Nothing outside the dialog reads its fields, so until it is first used the
// program cannot tell that its controls do not exist yet.
void TForm2::EnsureBuilt() {
  if (BitBtn1 != nullptr) return;
  form1_->EnsurePipePage();  // whose diameter the dialog widens
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("加入"), {72, 168, 65, 33});
  BitBtn2 = MakeCancelButton(this, "BitBtn2", QStringLiteral("Cancel"), {184, 168, 65, 33});
  RadioButton1 = MakeRadioButton(this, "RadioButton1", QStringLiteral("单管伴热、双管伴热夹角≤90°"),
                                 {56, 16, 209, 25});
  RadioButton2 = MakeRadioButton(
      this, "RadioButton2", QStringLiteral("双管伴热、双伴热管间间隙＞90°"), {56, 56, 217, 25});
  RadioButton1->setChecked(true);
  Highlight(RadioButton1, RadioButton2);
  LabeledEdit7 =
      new LabeledEdit(this, "LabeledEdit7", QStringLiteral("伴热管直径(mm)"), {48, 120, 81, 24});
  LabeledEdit8 = new LabeledEdit(this, "LabeledEdit8", QStringLiteral("主管与伴热管间隙(mm)"),
                                 {168, 120, 97, 24});
  LabeledEdit8->setFixedHeight(24);
  ChainTabOrder({BitBtn1, BitBtn2, RadioButton1, RadioButton2, LabeledEdit7, LabeledEdit8});

  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
  connect(RadioButton1, &QRadioButton::clicked, this, Guarded([this] { RadioButton1Click(); }));
  connect(RadioButton2, &QRadioButton::clicked, this, Guarded([this] { RadioButton2Click(); }));
  RunHandler([this] { FormCreate(); });
}

void TForm2::FormCreate() {
  SetText(LabeledEdit8, quantities::FormatNumber(15, DecimalSeparator()));
}

void TForm2::Highlight(QRadioButton* chosen, QRadioButton* other) {
  SetBackground(chosen, colors::kDesktop);
  SetTextColor(chosen, colors::kYellow);
  SetBackground(other, colors::ButtonFace());
  SetTextColor(other, colors::kBlack);
}

void TForm2::RadioButton1Click() {
  if (RadioButton1->isChecked()) {
    Highlight(RadioButton1, RadioButton2);
  } else {
    Highlight(RadioButton2, RadioButton1);
  }
}

void TForm2::RadioButton2Click() {
  if (RadioButton2->isChecked()) {
    Highlight(RadioButton2, RadioButton1);
  } else {
    Highlight(RadioButton1, RadioButton2);
  }
}

void TForm2::BitBtn1Click() {
  QLineEdit* diameter = form1_->LabeledEdit1;
  if (!NotEmpty(Text(diameter)) || !NotEmpty(Text(LabeledEdit7))) {
    ShowNotice(kEnterDiameter);
    return;
  }
  const char separator = DecimalSeparator();
  const quantities::Number d2 = ParseNumber(Text(LabeledEdit7), separator);
  const quantities::Number gap = ParseNumber(Text(LabeledEdit8), separator);
  const auto arrangement =
      RadioButton1->isChecked() ? quantities::Arrangement::Single : quantities::Arrangement::Wide;
  const quantities::Number D = ParseNumber(Text(diameter), separator);
  const std::string typed = Text(diameter);
  SetText(diameter, quantities::FormatNumber(
                        quantities::TracedPipeDiameter(D, d2, gap, arrangement), separator));
  form1_->NoteWidening(
      {typed, Text(LabeledEdit7), Text(LabeledEdit8), arrangement, Text(diameter)});
  SetBackground(diameter, colors::kSkyBlue);
  close();
}

void TForm2::BitBtn2Click() {
  close();
}

}  // namespace tarvalin
