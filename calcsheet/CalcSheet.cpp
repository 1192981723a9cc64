#include "calcsheet/CalcSheet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "calcsheet/Content.h"
#include "calcsheet/Pager.h"
#include "calcsheet/Source.h"
#include "linelist/document/document.h"
#include "linelist/file/writers.h"

namespace calcsheet {

namespace {

// Counting the pages is the cheaper pass: a fifth of the way.
constexpr double kCounted = 0.2;

// The sheet is laid out at the PDF's resolution on every device: the faces'
// metrics follow the resolution, and a printer's 1,200 dpi broke lines and
// pages elsewhere than the PDF's 300 did.
constexpr int kLayoutDpi = 300;

// A device with the page layout's metrics that is never painted on.
class LayoutDevice {
 public:
  explicit LayoutDevice(const QPageLayout& layout) : pdf_(&nowhere_) {
    nowhere_.open(QIODevice::WriteOnly);
    pdf_.setResolution(kLayoutDpi);
    pdf_.setPageLayout(layout);
  }
  QPdfWriter& Device() { return pdf_; }

 private:
  QBuffer nowhere_;
  QPdfWriter pdf_;
};

// Counts the pages the sheet takes on the device; 0 when stopped.
int CountPages(const Source& source, const QDate& date, QPagedPaintDevice& device, Faces& faces,
               const Frame& frame, const Progress& progress) {
  Content content(source, date);
  Pager pager(device, nullptr, faces, frame,
              [&](int) { return !progress || progress(kCounted * content.Walked()); });
  if (!content.Walk(
          [&](const Content::Place&, const Block& block) { return pager.Place(block); })) {
    return 0;
  }
  return pager.Pages();
}

}  // namespace

QPageLayout DefaultPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 15, 15),
                     QPageLayout::Millimeter);
}

bool Paint(const linelist::Document& document, const QDate& date, QPagedPaintDevice& device,
           const Progress& progress) {
  return Paint(DocumentSource(document), date, device, progress);
}

bool Paint(const Source& source, const QDate& date, QPagedPaintDevice& device,
           const Progress& progress) {
  const linelist::Document& list = source.List();
  LayoutDevice laidOn(device.pageLayout());
  Faces faces(&laidOn.Device());
  Frame frame{Content::Title(list), QStringLiteral("日期：") + Content::Dated(list, date)};
  frame.pages = CountPages(source, date, laidOn.Device(), faces, frame, progress);
  if (frame.pages == 0) return false;

  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("the pages could not be started");
  painter.scale(static_cast<qreal>(device.logicalDpiX()) / kLayoutDpi,
                static_cast<qreal>(device.logicalDpiY()) / kLayoutDpi);
  Content content(source, date);
  Pager pager(laidOn.Device(), &painter, faces, frame, [&](int page) {
    return !progress || progress(kCounted + (1 - kCounted) * (page - 1) / frame.pages);
  });
  const bool whole =
      content.Walk([&](const Content::Place&, const Block& block) { return pager.Place(block); });
  // A print job stopped halfway is cancelled before it would be sent.
  if (auto* printer = dynamic_cast<QPrinter*>(&device); printer != nullptr && !whole) {
    printer->abort();
  }
  if (!painter.end() && whole) throw std::runtime_error("the pages could not be finished");
  return whole;
}

bool WritePdf(const linelist::Document& document, const QDate& date, const QString& path,
              const QPageLayout& layout, const Progress& progress) {
  return WritePdf(DocumentSource(document), date, path, layout, progress);
}

bool WritePdf(const Source& source, const QDate& date, const QString& path,
              const QPageLayout& layout, const Progress& progress) {
  // Through the one checked writer every file of the program goes through:
  // whole or nothing, links checked, the replaced file's permissions kept.
  linelist::AtomicOutput output(QFile::encodeName(path).toStdString());
  QFile file;
  if (!file.open(output.File(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    throw std::runtime_error(file.errorString().toStdString());
  }
  bool whole = false;
  {
    QPdfWriter pdf(&file);
    pdf.setResolution(300);
    pdf.setTitle(Content::Title(source.List()));
    pdf.setCreator(QStringLiteral("Tarvalin"));
    pdf.setPageLayout(layout);
    whole = Paint(source, date, pdf, progress);
  }
  if (!whole) return false;  // the temporary file goes with output
  file.flush();
  if (file.error() != QFileDevice::NoError) {
    // A full disk is said so, as for every file the program writes.
    if (file.error() == QFileDevice::ResourceError) {
      throw std::system_error(std::make_error_code(std::errc::no_space_on_device),
                              file.errorString().toStdString());
    }
    throw std::runtime_error(file.errorString().toStdString());
  }
  file.close();
  output.Commit();
  return true;
}

struct PagedSheet::Counting {
  Counting(const linelist::Document& document, const QDate& date, const QPageLayout& layout)
      : source(document),
        date(date),
        laidOn(layout),
        faces(&laidOn.Device()),
        frame{Content::Title(document), QStringLiteral("日期：") + Content::Dated(document, date)},
        content(source, date),
        pager(laidOn.Device(), nullptr, faces, frame, {}) {}

  DocumentSource source;
  QDate date;
  LayoutDevice laidOn;
  Faces faces;
  Frame frame;
  Content content;
  Pager pager;
  // Where each page's block starts: page i + 1 is laid out from starts[i].
  struct Start {
    Content::Place content;
    Pager::Mark pager;
  };
  std::vector<Start> starts;
  bool counted = false;
};

PagedSheet::PagedSheet(const linelist::Document& document, const QDate& date,
                       const QPageLayout& layout)
    : d_(std::make_unique<Counting>(document, date, layout)) {}

PagedSheet::~PagedSheet() = default;

bool PagedSheet::Count(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  if (d_->counted) return true;
  d_->counted = d_->content.Walk([&](const Content::Place& place, const Block& block) {
    const Counting::Start before{place, d_->pager.Where()};
    const int first = d_->pager.Pages();
    d_->pager.Place(block);
    for (int page = first; page < d_->pager.Pages(); ++page) d_->starts.push_back(before);
    return clock.elapsed() < milliseconds;
  });
  return d_->counted;
}

bool PagedSheet::Counted() const {
  return d_->counted;
}

int PagedSheet::Pages() const {
  return static_cast<int>(d_->starts.size());
}

QSizeF PagedSheet::PaperSize() const {
  return QSizeF(d_->laidOn.Device().pageLayout().fullRectPixels(kLayoutDpi).size());
}

QRectF PagedSheet::PaintRect() const {
  return QRectF(d_->laidOn.Device().pageLayout().paintRectPixels(kLayoutDpi));
}

void PagedSheet::PaintPage(int page, QPainter& painter) const {
  if (page < 1 || page > Pages()) return;
  const Counting::Start& start = d_->starts[static_cast<std::size_t>(page - 1)];
  Frame frame = d_->frame;
  frame.pages = d_->counted ? Pages() : 0;
  Pager pager(d_->laidOn.Device(), &painter, d_->faces, frame, {});
  pager.PaintOnly(page, start.pager);
  Content content(d_->source, d_->date);
  content.Resume(start.content);
  content.Walk([&](const Content::Place&, const Block& block) { return pager.Place(block); });
}

bool Print(const linelist::Document& document, const QDate& date, QPrinter& printer,
           const Progress& progress) {
  printer.setDocName(Content::Title(document));
  return Paint(document, date, printer, progress);
}

}  // namespace calcsheet
