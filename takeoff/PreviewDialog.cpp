#include "takeoff/PreviewDialog.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "calcsheet/CalcSheet.h"
#include "ui/Guard.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

constexpr int kGap = 16;         // between pages and around them, in pixels
constexpr int kCountSlice = 30;  // ms of counting between events
constexpr double kZoomStep = 1.25;

}  // namespace

// The pages one below the other, each painted when it comes into view.
class PreviewPages : public QAbstractScrollArea {
 public:
  explicit PreviewPages(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("PreviewPages");
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(40);
  }

  void SetSheet(const calcsheet::PagedSheet* sheet) {
    sheet_ = sheet;
    Rearrange();
  }
  // Pixels per unit of the sheet; 0 fits the paper's width into the view.
  void SetZoom(double zoom) {
    const double top = PageStep() > 0 ? verticalScrollBar()->value() / PageStep() : 0;
    zoom_ = zoom;
    Rearrange();
    verticalScrollBar()->setValue(static_cast<int>(top * PageStep()));
  }
  double Scale() const {
    if (sheet_ == nullptr) return 1;
    if (zoom_ > 0) return zoom_;
    const double width = viewport()->width() - 2 * kGap;
    return std::max(width, 100.0) / sheet_->PaperSize().width();
  }
  // The first page in view, from 1.
  int PageInView() const {
    if (PageStep() <= 0) return 1;
    return static_cast<int>(verticalScrollBar()->value() / PageStep()) + 1;
  }
  void Rearrange() {
    const int pages = sheet_ != nullptr ? sheet_->Pages() : 0;
    const double total = pages * PageStep() + kGap;
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(total) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    const int width = static_cast<int>(PaperWidth()) + 2 * kGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    viewport()->update();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    Rearrange();
  }
  void scrollContentsBy(int, int) override { viewport()->update(); }

  void paintEvent(QPaintEvent*) override {
    if (sheet_ == nullptr || sheet_->Pages() == 0) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = Scale();
    const QSizeF paper = sheet_->PaperSize() * scale;
    const QRectF paint = sheet_->PaintRect();
    const double left =
        std::max(static_cast<double>(kGap), (viewport()->width() - paper.width()) / 2) -
        horizontalScrollBar()->value();
    const double scrolled = verticalScrollBar()->value();
    const int first = static_cast<int>((scrolled - kGap) / PageStep());
    const int last = static_cast<int>((scrolled + viewport()->height()) / PageStep());
    for (int page = std::max(first, 0) + 1; page <= std::min(last + 1, sheet_->Pages()); ++page) {
      const QRectF sheet(left, kGap + (page - 1) * PageStep() - scrolled, paper.width(),
                         paper.height());
      painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 60));
      painter.fillRect(sheet, Qt::white);
      painter.save();
      painter.setClipRect(sheet);
      painter.translate(sheet.topLeft() + paint.topLeft() * scale);
      painter.scale(scale, scale);
      sheet_->PaintPage(page, painter);
      painter.restore();
    }
  }

 private:
  double PaperWidth() const {
    return sheet_ != nullptr ? sheet_->PaperSize().width() * Scale() : 0;
  }
  double PageStep() const {
    return sheet_ != nullptr ? sheet_->PaperSize().height() * Scale() + kGap : 0;
  }

  const calcsheet::PagedSheet* sheet_ = nullptr;
  double zoom_ = 0;
};

PreviewDialog::PreviewDialog(const linelist::Document& document, const QDate& date,
                             Commands commands, QWidget* parent)
    : QDialog(parent),
      document_(document),
      date_(date),
      commands_(std::move(commands)),
      pages_(new PreviewPages(this)),
      where_(new QLabel(this)),
      counting_(new QTimer(this)) {
  setObjectName("PrintPreviewDialog");
  setWindowTitle(QStringLiteral("打印预览 - 计算书"));
  where_->setObjectName("PreviewPageLabel");
  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* previous = button(QStringLiteral("上一页"), "PreviewPreviousButton");
  QPushButton* next = button(QStringLiteral("下一页"), "PreviewNextButton");
  QPushButton* smaller = button(QStringLiteral("缩小"), "PreviewZoomOutButton");
  QPushButton* larger = button(QStringLiteral("放大"), "PreviewZoomInButton");
  QPushButton* fit = button(QStringLiteral("适合宽度"), "PreviewFitWidthButton");
  QPushButton* setup = button(QStringLiteral("页面设置..."), "PreviewPageSetupButton");
  QPushButton* print = button(QStringLiteral("打印..."), "PreviewPrintButton");
  QPushButton* close = button(QStringLiteral("关闭"), "PreviewCloseButton");

  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{previous, next, where_}) bar->addWidget(w);
  bar->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{smaller, larger, fit, setup, print, close}) {
    bar->addWidget(w);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(pages_, 1);
  resize(900, 1000);

  const auto go = [this](int by) {
    QScrollBar* bar = pages_->verticalScrollBar();
    const double step = sheet_ ? sheet_->PaperSize().height() * pages_->Scale() + kGap : 0;
    const int page = std::clamp(pages_->PageInView() + by, 1, std::max(1, Pages()));
    bar->setValue(static_cast<int>(std::ceil((page - 1) * step)));
  };
  const auto zoom = [this](double by) { pages_->SetZoom(pages_->Scale() * by); };
  const Tell tell = [this](const QString& why) {
    Ask().Refuse(this, QStringLiteral("工程量清单"), QStringLiteral("无法预览：%1").arg(why));
  };
  connect(previous, &QPushButton::clicked, this, Guarded([go] { go(-1); }, tell));
  connect(next, &QPushButton::clicked, this, Guarded([go] { go(+1); }, tell));
  connect(smaller, &QPushButton::clicked, this, Guarded([zoom] { zoom(1 / kZoomStep); }, tell));
  connect(larger, &QPushButton::clicked, this, Guarded([zoom] { zoom(kZoomStep); }, tell));
  connect(fit, &QPushButton::clicked, this, Guarded([this] { pages_->SetZoom(0); }, tell));
  connect(setup, &QPushButton::clicked, this,
          Guarded(
              [this] {
                if (commands_.pageSetup && commands_.pageSetup()) {
                  LayOut();
                }
              },
              tell));
  connect(print, &QPushButton::clicked, this,
          Guarded(
              [this] {
                if (commands_.print) commands_.print();
              },
              tell));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(pages_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          Guarded([this] { ShowWhere(); }, tell));
  counting_->setSingleShot(true);
  connect(counting_, &QTimer::timeout, this, Guarded([this] { CountOn(); }, tell));
  LayOut();
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::Pages() const {
  return sheet_ ? sheet_->Pages() : 0;
}

bool PreviewDialog::Counted() const {
  return sheet_ && sheet_->Counted();
}

void PreviewDialog::LayOut() {
  auto sheet = std::make_unique<calcsheet::PagedSheet>(document_, date_, commands_.layout());
  pages_->SetSheet(nullptr);
  sheet_ = std::move(sheet);
  // The first page shows at once; the rest are counted between events.
  sheet_->Count(kCountSlice);
  pages_->SetSheet(sheet_.get());
  ShowWhere();
  if (!sheet_->Counted()) counting_->start(0);
}

void PreviewDialog::CountOn() {
  const bool counted = sheet_->Count(kCountSlice);
  pages_->Rearrange();
  ShowWhere();
  if (!counted) counting_->start(0);
}

void PreviewDialog::ShowWhere() {
  const QString count = Counted() ? QString::number(Pages()) : QStringLiteral("%1…").arg(Pages());
  where_->setText(QStringLiteral("第 %1 页，共 %2 页").arg(pages_->PageInView()).arg(count));
}

}  // namespace tarvalin
