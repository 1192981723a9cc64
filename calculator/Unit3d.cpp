#include "calculator/Unit3d.h"

#include <QLabel>
#include <QShowEvent>

#include "calculator/Toolkit.h"
#include "calculator/Unit1c.h"
#include "quantities/shown.h"
#include "ui/Locale.h"

namespace tarvalin {

using quantities::FormatNumber;
using quantities::ParseNumber;

TForm3::TForm3(TForm1* form1) : QWidget(nullptr, Qt::Dialog), form1_(form1) {
  SetUpWindow(this, "Form3", QStringLiteral("人孔、管口增加的绝热工程量"), SansSerifFont(13),
              {305, 196, 336, 290});
}

void TForm3::setVisible(bool visible) {
  if (visible) EnsureBuilt();
  QWidget::setVisible(visible);
}

// Until the dialog is first used, only the vessel page's reset of the totals
// reaches it; that is remembered and applied here.
void TForm3::EnsureBuilt() {
  if (Label1 != nullptr) return;
  Label1 = new QLabel("Label1", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 152, 25, 25);
  Label1->setAlignment(Qt::AlignCenter);
  SetBackground(Label1, colors::TooltipBackground());
  BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("计入"), {48, 192, 57, 33});
  BitBtn2 = MakeCancelButton(this, "BitBtn2", QStringLiteral("退出"), {208, 192, 57, 33});
  LabeledEdit1 =
      new LabeledEdit(this, "LabeledEdit1", QStringLiteral("人孔、管口直径(mm)"), {40, 40, 97, 24});
  LabeledEdit2 = new LabeledEdit(this, "LabeledEdit2", QStringLiteral("人孔、管口长度(mm)"),
                                 {184, 40, 97, 24});
  LabeledEdit3 = new LabeledEdit(this, "LabeledEdit3", QStringLiteral("增加的绝热后面积(m2)"),
                                 {40, 96, 97, 24});
  LabeledEdit4 = new LabeledEdit(this, "LabeledEdit4", QStringLiteral("增加的绝热后体积(m3)"),
                                 {184, 96, 97, 24});
  LabeledEdit5 = new LabeledEdit(this, "LabeledEdit5", QStringLiteral("累计增加绝热面积(m2)"),
                                 {40, 152, 97, 24});
  LabeledEdit6 = new LabeledEdit(this, "LabeledEdit6", QStringLiteral("累计增加绝热体积(m3)"),
                                 {184, 152, 97, 24});
  LabeledEdit3->MakeOutput(colors::kMoneyGreen, colors::kBlack);
  LabeledEdit4->MakeOutput(colors::kMoneyGreen, colors::kBlack);
  LabeledEdit5->MakeOutput(colors::kDesktop, colors::kBlack);
  LabeledEdit6->MakeOutput(colors::kDesktop, colors::kBlack);
  ChainTabOrder({BitBtn1, BitBtn2, LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4,
                 LabeledEdit5, LabeledEdit6});

  StaleOnChange({LabeledEdit1, LabeledEdit2}, {LabeledEdit3, LabeledEdit4});
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
  if (totalsReset_) ResetTotals();
}

void TForm3::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) RunHandler([this] { FormShow(); });
}

void TForm3::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  RunHandler([this] { FormClose(); });
}

void TForm3::FormShow() {
  form1_->setEnabled(false);
  NozzleCount = 0;
  Label1->setText("0");
}

void TForm3::FormClose() {
  form1_->setEnabled(true);
}

void TForm3::BitBtn1Click() {
  const char separator = DecimalSeparator();
  const quantities::Number d = ParseNumber(Text(LabeledEdit1), separator);
  const quantities::Number h = ParseNumber(Text(LabeledEdit2), separator);
  const quantities::Number T = ParseNumber(Text(form1_->LabeledEdit9), separator);
  quantities::Number S, V;
  quantities::NozzleAddition(d, h, T, S, V);
  SetText(LabeledEdit3, FormatNumber(S, separator));
  LabeledEdit3->SetStale(false);
  SetText(LabeledEdit4, FormatNumber(V, separator));
  LabeledEdit4->SetStale(false);
  // Both totals are advanced before either is shown, and the nozzle is
  // counted only then, so a failed Add leaves count and totals as they were.
  const std::string area =
      quantities::AdvanceTotal(Text(LabeledEdit5), Text(LabeledEdit3), separator);
  const std::string volume =
      quantities::AdvanceTotal(Text(LabeledEdit6), Text(LabeledEdit4), separator);
  ++NozzleCount;
  items_.push_back({Text(LabeledEdit1), Text(LabeledEdit2), Text(form1_->LabeledEdit9),
                    Text(form1_->LabeledEdit7)});
  Label1->setText(QString::number(NozzleCount));
  SetText(LabeledEdit5, area);
  SetText(LabeledEdit6, volume);
}

void TForm3::BitBtn2Click() {
  for (QLineEdit* edit : {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4}) edit->clear();
  SetStale({LabeledEdit3, LabeledEdit4}, false);
  SetText(form1_->Edit1, Text(LabeledEdit5));
  SetText(form1_->Edit2, Text(LabeledEdit6));
  form1_->TakeNozzleItems(items_, Text(LabeledEdit5), Text(LabeledEdit6));
  ResetTotals();
  close();
}

void TForm3::ResetTotals() {
  totalsReset_ = true;
  items_.clear();
  if (Label1 == nullptr) return;
  SetText(LabeledEdit5, FormatNumber(0, DecimalSeparator()));
  SetText(LabeledEdit6, FormatNumber(0, DecimalSeparator()));
}

}  // namespace tarvalin
