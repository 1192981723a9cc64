#include "calculator/Unit1c.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QWindow>
#include <utility>

#include "calculator/Toolkit.h"
#include "calculator/Unit2d.h"
#include "calculator/Unit3d.h"
#include "quantities/shown.h"
#include "ui/Locale.h"
#include "ui/Questions.h"

namespace tarvalin {

using quantities::FormatNumber;
using quantities::NotEmpty;
using quantities::ParseNumber;

namespace {

const QString kEnterValues = QStringLiteral("请输入数值");
const QString kAddToSheet = QStringLiteral("加入清单");
const QString kSheet = QStringLiteral("清单");
// Above Exit and the dialog button, in the pages' free band.
constexpr QRect kSheetPlace = {240, 280, 57, 33};
constexpr QRect kAddToSheetPlace = {328, 280, 81, 33};

QLabel* MakeFooter(QWidget* page, const char* name) {
  auto* footer = new QLabel(QStringLiteral("Tarvalin " TARVALIN_VERSION), page);
  footer->setObjectName(name);
  footer->setGeometry(240, 384, 201, 16);
  footer->setAlignment(Qt::AlignCenter);
  SetBackground(footer, colors::kSkyBlue);
  SetTextColor(footer, colors::kRed);
  return footer;
}

// Read-only: only the program writes the nozzle totals. A small caption above
// and a tooltip say what they are, since every Calculate adds them in.
QLineEdit* MakeNozzleBox(QWidget* page, const char* name, QRect geometry, const QString& caption,
                         const QString& tooltip) {
  auto* box = new QLineEdit(page);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setFixedHeight(geometry.height());
  box->setReadOnly(true);
  SetBackground(box, colors::kSkyBlue);
  box->setToolTip(tooltip);
  auto* label = new QLabel(caption, page);
  label->setObjectName(QString::fromLatin1(name) + "Label");
  label->setFont(KaiFont(11));
  label->setToolTip(tooltip);
  label->adjustSize();
  label->move(geometry.x(), geometry.y() - label->height() - 1);
  // A system whose font is wider than ours brings the results' captions up to
  // the box: the caption then starts after them.
  for (const QLabel* other : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (other != label && other->geometry().intersects(label->geometry())) {
      label->move(other->geometry().right() + 3, label->y());
    }
  }
  return box;
}

void MakeOutputs(std::initializer_list<LabeledEdit*> edits) {
  for (LabeledEdit* edit : edits) edit->MakeOutput(colors::kMoneyGreen, colors::kRed);
}

void Clear(std::initializer_list<QLineEdit*> edits) {
  for (QLineEdit* edit : edits) edit->clear();
}

// A result Calculate writes answers the inputs on show again.
void ShowResult(LabeledEdit* result, const std::string& text) {
  SetText(result, text);
  result->SetStale(false);
}

}  // namespace

TabSheet::TabSheet(QWidget* parent, const char* name, std::function<void()> onShow)
    : QWidget(parent), onShow_(std::move(onShow)) {
  setObjectName(name);
}

void TabSheet::SetMakeControls(std::function<void()> makeControls) {
  makeControls_ = std::move(makeControls);
}

void TabSheet::setVisible(bool visible) {
  // Made while the page is still hidden, the controls show with it.
  if (visible && makeControls_) std::exchange(makeControls_, nullptr)();
  QWidget::setVisible(visible);
}

void TabSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous shows are the window system restoring a minimised window,
  // not the page coming to the front.
  if (!event->spontaneous()) RunHandler(onShow_);
}

TForm1::TForm1() {
  // Sized to fit its page control, 465 x 433 inside the frame.
  SetUpWindow(this, "Form1", "Tarvalin", SansSerifFont(11), {205, 107, 473, 466});
  SetBackground(this, colors::kGray);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(0, 0, 465, 433);
  PageControl1->setFont(KaiFont(13));
  // The pages keep the ordinary face colour; only the window itself is gray.
  QPalette pages = PageControl1->palette();
  pages.setColor(QPalette::Window, colors::ButtonFace());
  PageControl1->setPalette(pages);

  TabSheet1 = new TabSheet(PageControl1, "TabSheet1", [this] { TabSheet1Show(); });
  TabSheet2 = new TabSheet(PageControl1, "TabSheet2", [this] { TabSheet2Show(); });
  PageControl1->addTab(TabSheet1, QStringLiteral("管道"));
  PageControl1->addTab(TabSheet2, QStringLiteral("设备"));
  TabSheet1->SetMakeControls([this] { EnsurePipePage(); });
  BuildVesselPage();
  PageControl1->setCurrentWidget(TabSheet2);

  auto* openSheet = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
  connect(openSheet, &QShortcut::activated, this, Guarded([this] { OpenSheet(); }));
}

void TForm1::EnsurePipePage() {
  if (LabeledEdit1 == nullptr) BuildPipePage();
}

void TForm1::BuildPipePage() {
  QWidget* page = TabSheet1;
  LabeledEdit1 =
      new LabeledEdit(page, "LabeledEdit1", QStringLiteral("管道直径(mm)"), {72, 48, 121, 21});
  LabeledEdit2 =
      new LabeledEdit(page, "LabeledEdit2", QStringLiteral("管道长度(m)"), {72, 96, 121, 21});
  LabeledEdit3 =
      new LabeledEdit(page, "LabeledEdit3", QStringLiteral("绝热层厚度(mm)"), {72, 144, 121, 21});
  LabeledEdit4 =
      new LabeledEdit(page, "LabeledEdit4", QStringLiteral("防腐面积(m2)"), {248, 48, 121, 21});
  LabeledEdit5 = new LabeledEdit(page, "LabeledEdit5", QStringLiteral("绝热层外表面积(m2)"),
                                 {248, 96, 121, 21});
  LabeledEdit6 =
      new LabeledEdit(page, "LabeledEdit6", QStringLiteral("绝热层体积(m3)"), {248, 144, 121, 21});
  MakeOutputs({LabeledEdit4, LabeledEdit5, LabeledEdit6});
  BitBtn1 = MakeButton(page, "BitBtn1", QStringLiteral("计算"), {64, 336, 57, 33});
  BitBtn2 = MakeButton(page, "BitBtn2", QStringLiteral("清除"), {152, 336, 57, 33});
  BitBtn3 = MakeCloseButton(page, "BitBtn3", QStringLiteral("退出"), {240, 336, 57, 33});
  BitBtn4 = MakeButton(page, "BitBtn4", QStringLiteral("增加伴热管"), {328, 336, 81, 33});
  BitBtn10 = MakeButton(page, "BitBtn10", kSheet, kSheetPlace);
  BitBtn9 = MakeButton(page, "BitBtn9", kAddToSheet, kAddToSheetPlace);
  Label1 = MakeFooter(page, "Label1");
  ChainTabOrder({LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6,
                 BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn10, BitBtn9});

  StaleOnChange({LabeledEdit1, LabeledEdit2, LabeledEdit3},
                {LabeledEdit4, LabeledEdit5, LabeledEdit6});
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
  // A diameter typed by the user is no longer the heat-tracing dialog's.
  connect(LabeledEdit1, &QLineEdit::textEdited, this, [this] { widenings_.clear(); });
  connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }));
  connect(BitBtn9, &QPushButton::clicked, this, Guarded([this] { BitBtn9Click(); }));
  connect(BitBtn10, &QPushButton::clicked, this, Guarded([this] { OpenSheet(); }));
}

void TForm1::BuildVesselPage() {
  QWidget* page = TabSheet2;
  LabeledEdit7 =
      new LabeledEdit(page, "LabeledEdit7", QStringLiteral("设备直径(mm)"), {72, 48, 121, 21});
  LabeledEdit8 =
      new LabeledEdit(page, "LabeledEdit8", QStringLiteral("设备筒体长度(mm)"), {72, 96, 121, 21});
  LabeledEdit9 =
      new LabeledEdit(page, "LabeledEdit9", QStringLiteral("保温层厚度(mm)"), {72, 144, 121, 21});
  LabeledEdit10 =
      new LabeledEdit(page, "LabeledEdit10", QStringLiteral("封头数量(个)"), {72, 192, 121, 21});
  LabeledEdit11 = new LabeledEdit(page, "LabeledEdit11", QStringLiteral("设备防腐面积(m2)"),
                                  {232, 48, 121, 21});
  LabeledEdit12 = new LabeledEdit(page, "LabeledEdit12", QStringLiteral("设备绝热后表面积(m2)"),
                                  {232, 96, 121, 21});
  LabeledEdit13 = new LabeledEdit(page, "LabeledEdit13", QStringLiteral("设备绝热后体积(m3)"),
                                  {232, 144, 121, 21});
  MakeOutputs({LabeledEdit11, LabeledEdit12, LabeledEdit13});
  BitBtn5 = MakeButton(page, "BitBtn5", QStringLiteral("计算"), {64, 336, 57, 33});
  BitBtn6 = MakeButton(page, "BitBtn6", QStringLiteral("清除"), {152, 336, 57, 33});
  BitBtn7 = MakeCloseButton(page, "BitBtn7", QStringLiteral("退出"), {240, 336, 57, 33});
  BitBtn8 = MakeButton(page, "BitBtn8", QStringLiteral("增加管接口"), {328, 336, 81, 33});
  const QString untilClear = QStringLiteral("：每次计算都会加入设备结果，直到按清除");
  Edit1 = MakeNozzleBox(page, "Edit1", {368, 96, 49, 21}, QStringLiteral("管口人孔面积"),
                        QStringLiteral("管口、人孔的面积合计") + untilClear);
  Edit2 = MakeNozzleBox(page, "Edit2", {368, 144, 49, 21}, QStringLiteral("管口人孔体积"),
                        QStringLiteral("管口、人孔的体积合计") + untilClear);
  Label3 = new QLabel(page);
  Label3->setObjectName("Label3");
  Label3->setGeometry(232, 180, 200, 64);
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label3->setFont(KaiFont(12));
  SetTextColor(Label3, colors::kRed);
  Label3->hide();
  BitBtn12 = MakeButton(page, "BitBtn12", kSheet, kSheetPlace);
  BitBtn11 = MakeButton(page, "BitBtn11", kAddToSheet, kAddToSheetPlace);
  Label2 = MakeFooter(page, "Label2");
  ChainTabOrder({LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit10, LabeledEdit11,
                 LabeledEdit12, LabeledEdit13, BitBtn5, BitBtn6, BitBtn7, BitBtn8, Edit1, Edit2,
                 BitBtn12, BitBtn11});

  StaleOnChange({LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit10, Edit1, Edit2},
                {LabeledEdit11, LabeledEdit12, LabeledEdit13});
  connect(BitBtn5, &QPushButton::clicked, this, Guarded([this] { BitBtn5Click(); }));
  connect(BitBtn6, &QPushButton::clicked, this, Guarded([this] { BitBtn6Click(); }));
  connect(BitBtn8, &QPushButton::clicked, this, Guarded([this] { BitBtn8Click(); }));
  connect(BitBtn11, &QPushButton::clicked, this, Guarded([this] { BitBtn11Click(); }));
  connect(BitBtn12, &QPushButton::clicked, this, Guarded([this] { OpenSheet(); }));
  for (QLineEdit* edit : {static_cast<QLineEdit*>(LabeledEdit7),
                          static_cast<QLineEdit*>(LabeledEdit9), Edit1, Edit2}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { ShowNozzleWarning(); });
  }
}

void TForm1::SetDialogs(TForm2* form2, TForm3* form3) {
  form2_ = form2;
  form3_ = form3;
}

void TForm1::ShowDialog(QWidget* dialog) {
  // The dialogs stay above the main window. They are not its Qt children: a
  // disabled parent would disable them too, and Form3 disables Form1. Their
  // native windows are made on first use, not at start-up.
  if (dialog->windowHandle() == nullptr || dialog->windowHandle()->transientParent() == nullptr) {
    dialog->winId();
    winId();
    dialog->windowHandle()->setTransientParent(windowHandle());
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void TForm1::TabSheet1Show() {
  SetText(LabeledEdit3, FormatNumber(0, DecimalSeparator()));
}

bool TForm1::BitBtn1Click() {
  if (!NotEmpty(Text(LabeledEdit1)) || !NotEmpty(Text(LabeledEdit2)) ||
      !NotEmpty(Text(LabeledEdit3))) {
    ShowNotice(kEnterValues);
    Clear({LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6});
    SetStale({LabeledEdit4, LabeledEdit5, LabeledEdit6}, false);
    return false;
  }
  const char separator = DecimalSeparator();
  pipe_.D = ParseNumber(Text(LabeledEdit1), separator);
  pipe_.L = ParseNumber(Text(LabeledEdit2), separator);
  pipe_.T = ParseNumber(Text(LabeledEdit3), separator);
  // A diameter the heat-tracing dialog widened insulates the tracers too, but
  // only the pipe itself is painted.
  const bool widened = !widenings_.empty() && widenings_.back().widened == Text(LabeledEdit1);
  const quantities::Number own =
      widened ? ParseNumber(widenings_.front().diameter, separator) : pipe_.D;
  quantities::TracedPipeQuantities(own, pipe_.D, pipe_.L, pipe_.T, quantities::Edition::E2000,
                                   pipe_.S1, pipe_.S2, pipe_.V);
  LabeledEdit* const shownIn[] = {LabeledEdit4, LabeledEdit5, LabeledEdit6};
  quantities::ShowPageResults(pipe_.S1, pipe_.S2, pipe_.V, pipe_.T, nullptr, separator,
                              [&](quantities::PageResult which, const quantities::ShownResult& r) {
                                ShowResult(shownIn[static_cast<int>(which)], r.text);
                              });
  return true;
}

void TForm1::BitBtn2Click() {
  Clear({LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6});
  SetStale({LabeledEdit4, LabeledEdit5, LabeledEdit6}, false);
  SetBackground(LabeledEdit1, colors::WindowBackground());
  widenings_.clear();
}

void TForm1::BitBtn4Click() {
  ShowDialog(form2_);
}

void TForm1::TabSheet2Show() {
  SetText(LabeledEdit10, FormatNumber(1, DecimalSeparator()));
  SetText(LabeledEdit9, FormatNumber(0, DecimalSeparator()));
  SetText(Edit1, FormatNumber(0, DecimalSeparator()));
  SetText(Edit2, FormatNumber(0, DecimalSeparator()));
  form3_->ResetTotals();
}

bool TForm1::BitBtn5Click() {
  if (!NotEmpty(Text(LabeledEdit7)) || !NotEmpty(Text(LabeledEdit8)) ||
      !NotEmpty(Text(LabeledEdit9))) {
    ShowNotice(kEnterValues);
    Clear({LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit11, LabeledEdit12, LabeledEdit13});
    SetStale({LabeledEdit11, LabeledEdit12, LabeledEdit13}, false);
    return false;
  }
  const char separator = DecimalSeparator();
  vessel_.D = ParseNumber(Text(LabeledEdit7), separator);
  vessel_.L = ParseNumber(Text(LabeledEdit8), separator);
  vessel_.T = ParseNumber(Text(LabeledEdit9), separator);
  vessel_.N = ParseNumber(Text(LabeledEdit10), separator);
  quantities::VesselQuantities(vessel_.D, vessel_.L, vessel_.T, vessel_.N, vessel_.S1, vessel_.S2,
                               vessel_.V);
  const std::string nozzleArea = Text(Edit1), nozzleVolume = Text(Edit2);
  const quantities::NozzleTotals nozzles{nozzleArea, nozzleVolume};
  LabeledEdit* const shownIn[] = {LabeledEdit11, LabeledEdit12, LabeledEdit13};
  quantities::ShowPageResults(vessel_.S1, vessel_.S2, vessel_.V, vessel_.T, &nozzles, separator,
                              [&](quantities::PageResult which, const quantities::ShownResult& r) {
                                ShowResult(shownIn[static_cast<int>(which)], r.text);
                              });
  return true;
}

void TForm1::BitBtn6Click() {
  Clear({LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit11, LabeledEdit12, LabeledEdit13});
  SetStale({LabeledEdit11, LabeledEdit12, LabeledEdit13}, false);
  // No nozzle additions: Calculate works straight after Clear.
  SetText(Edit1, FormatNumber(0, DecimalSeparator()));
  SetText(Edit2, FormatNumber(0, DecimalSeparator()));
}

void TForm1::BitBtn8Click() {
  ShowDialog(form3_);
}

void TForm1::SetSheet(std::function<void(const linelist::PageLine&)> add,
                      std::function<void()> open) {
  addToSheet_ = std::move(add);
  openSheet_ = std::move(open);
}

void TForm1::NoteWidening(linelist::Widening widening) {
  if (widenings_.empty() || widenings_.back().widened != widening.diameter) widenings_.clear();
  widenings_.push_back(std::move(widening));
}

void TForm1::TakeNozzleItems(std::vector<linelist::NozzleItem> items, std::string area,
                             std::string volume) {
  nozzleItems_ = std::move(items);
  nozzleArea_ = std::move(area);
  nozzleVolume_ = std::move(volume);
  ShowNozzleWarning();
}

void TForm1::ShowNozzleWarning() {
  const linelist::NozzlesElsewhere elsewhere =
      linelist::NozzlesAddedElsewhere(VesselPageNow(), DecimalSeparator());
  QStringList said;
  if (!elsewhere.thicknesses.empty()) {
    said << QStringLiteral("管口、人孔合计是按保温层厚度 %1 算得的，与现厚度 %2 不同。")
                .arg(QString::fromStdString(elsewhere.thicknesses.front()), LabeledEdit9->text());
  }
  if (!elsewhere.diameters.empty()) {
    said << QStringLiteral("管口、人孔是在设备直径为 %1 时加入的，现直径为 %2。")
                .arg(QString::fromStdString(elsewhere.diameters.front()), LabeledEdit7->text());
  }
  Label3->setText(said.join('\n'));
  Label3->setVisible(!said.isEmpty());
}

void TForm1::OpenSheet() {
  if (openSheet_) openSheet_();
}

void TForm1::AddToSheet(const linelist::PageLine& line) {
  if (addToSheet_) addToSheet_(line);
  OpenSheet();
}

linelist::PipePage TForm1::PipePageNow() const {
  return {Text(LabeledEdit1),
          Text(LabeledEdit2),
          Text(LabeledEdit3),
          {Text(LabeledEdit4), Text(LabeledEdit5), Text(LabeledEdit6)},
          widenings_};
}

linelist::VesselPage TForm1::VesselPageNow() const {
  return {Text(LabeledEdit7),
          Text(LabeledEdit8),
          Text(LabeledEdit9),
          Text(LabeledEdit10),
          Text(Edit1),
          Text(Edit2),
          {Text(LabeledEdit11), Text(LabeledEdit12), Text(LabeledEdit13)},
          nozzleItems_,
          nozzleArea_,
          nozzleVolume_};
}

bool TForm1::SettleWidenings() {
  const linelist::PipePage page = PipePageNow();
  if (!linelist::WidenedMoreThanOnce(page)) return true;
  QString steps = QString::fromStdString(widenings_.front().diameter);
  for (const linelist::Widening& w : widenings_) steps += " → " + QString::fromStdString(w.widened);
  const QString first = QString::fromStdString(widenings_.front().widened);
  const QString question = QStringLiteral(
                               "管道直径经伴热管加宽了 %1 次（%2 mm），清单的一行只能记一次加宽。\n"
                               "是否只记第一次加宽（%3 mm）？页面将按此重新计算。")
                               .arg(widenings_.size())
                               .arg(steps, first);
  if (Ask().AskChoice(this, kAddToSheet, question,
                      {QStringLiteral("只记第一次加宽"), QStringLiteral("取消")}) != 0) {
    return false;
  }
  widenings_.resize(1);
  SetText(LabeledEdit1, widenings_.front().widened);
  return BitBtn1Click();
}

bool TForm1::SettleNozzles() {
  const char separator = DecimalSeparator();
  const linelist::VesselPage page = VesselPageNow();
  const linelist::NozzlesElsewhere elsewhere = linelist::NozzlesAddedElsewhere(page, separator);
  if (elsewhere.thicknesses.empty() && elsewhere.diameters.empty()) return true;
  const auto recomputed = linelist::NozzleTotalsAtPage(page, separator);
  QString question;
  QString keep;
  if (!elsewhere.thicknesses.empty()) {
    question =
        QStringLiteral("管口、人孔合计是按保温层厚度 %1 算得的，现在的厚度是 %2。")
            .arg(QString::fromStdString(elsewhere.thicknesses.front()), LabeledEdit9->text());
    keep = QStringLiteral("按厚度 %1 重算管口").arg(LabeledEdit9->text());
  } else {
    question = QStringLiteral(
                   "管口、人孔是在设备直径为 %1 时加入的，现在的直径是 %2，"
                   "可能属于另一台设备。")
                   .arg(QString::fromStdString(elsewhere.diameters.front()), LabeledEdit7->text());
    keep = QStringLiteral("仍计入这些管口");
  }
  question += QStringLiteral("\n加入清单时如何处理这些管口？");
  QStringList answers{keep, QStringLiteral("不计管口"), QStringLiteral("取消")};
  const int answer = Ask().AskChoice(this, kAddToSheet, question, answers);
  if (answer == 2 || answer < 0) return false;
  if (answer == 0 && !elsewhere.thicknesses.empty() && !recomputed) {
    ShowNotice(QStringLiteral("管口、人孔无法按现厚度重算，未加入清单"));
    return false;
  }
  if (answer == 0) {
    // The items are this vessel's now, worked at its thickness.
    for (linelist::NozzleItem& item : nozzleItems_) {
      item.thickness = Text(LabeledEdit9);
      item.vesselDiameter = Text(LabeledEdit7);
    }
    if (!elsewhere.thicknesses.empty()) {
      nozzleArea_ = recomputed->first;
      nozzleVolume_ = recomputed->second;
    }
  } else {
    nozzleItems_.clear();
    nozzleArea_ = nozzleVolume_ = FormatNumber(0, separator);
  }
  SetText(Edit1, nozzleArea_);
  SetText(Edit2, nozzleVolume_);
  ShowNozzleWarning();
  return BitBtn5Click();
}

// The page calculates first, so the line goes in with the results on show,
// and an empty or unreadable page answers as its Calculate does. A line that
// would compute to other figures than the page shows is not added.
void TForm1::BitBtn9Click() {
  if (!BitBtn1Click() || !SettleWidenings()) return;
  const linelist::PageLine line = linelist::LineFromPipePage(PipePageNow(), DecimalSeparator());
  if (line.differs) {
    ShowNotice(QStringLiteral("清单的一行算不出页面显示的结果，未加入清单"));
    return;
  }
  AddToSheet(line);
}

void TForm1::BitBtn11Click() {
  if (!BitBtn5Click() || !SettleNozzles()) return;
  const linelist::PageLine line = linelist::LineFromVesselPage(VesselPageNow(), DecimalSeparator());
  if (line.differs) {
    ShowNotice(QStringLiteral("清单的一行算不出页面显示的结果，未加入清单"));
    return;
  }
  AddToSheet(line);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // While the nozzle dialog holds the window disabled, that dialog is the one
  // to close first, whichever way the close was asked for.
  if (!isEnabled()) {
    event->ignore();
    if (form3_->isVisible()) ShowDialog(form3_);
    return;
  }
  // Another window may hold work the user has not saved yet.
  if (mayClose_ && !mayClose_()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  // Closing the main window ends the program, whatever dialogs are open.
  QCoreApplication::quit();
}

}  // namespace tarvalin
