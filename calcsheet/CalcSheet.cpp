#include "calcsheet/CalcSheet.h"

#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <stdexcept>
#include <system_error>

#include "calcsheet/Content.h"
#include "calcsheet/Pager.h"
#include "linelist/document/document.h"
#include "linelist/file/writers.h"

namespace calcsheet {

namespace {

// Counting the pages is the cheaper pass: a fifth of the way.
constexpr double kCounted = 0.2;

// Counts the pages the sheet takes on the device; 0 when stopped.
int CountPages(const linelist::Document& document, const QDate& date, QPagedPaintDevice& device,
               Faces& faces, const Frame& frame, const Progress& progress) {
  Content content(document, date);
  Pager pager(device, nullptr, faces, frame,
              [&](int) { return !progress || progress(kCounted * content.Walked()); });
  Block block;
  while (content.Next(block)) {
    if (!pager.Place(block)) return 0;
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
  Faces faces(&device);
  Frame frame{Content::Title(document), QStringLiteral("日期：") + date.toString(Qt::ISODate)};
  frame.pages = CountPages(document, date, device, faces, frame, progress);
  if (frame.pages == 0) return false;

  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("the pages could not be started");
  Content content(document, date);
  Pager pager(device, &painter, faces, frame, [&](int page) {
    return !progress || progress(kCounted + (1 - kCounted) * (page - 1) / frame.pages);
  });
  Block block;
  bool whole = true;
  while (whole && content.Next(block)) whole = pager.Place(block);
  // A print job stopped halfway is cancelled before it would be sent.
  if (auto* printer = dynamic_cast<QPrinter*>(&device); printer != nullptr && !whole) {
    printer->abort();
  }
  if (!painter.end() && whole) throw std::runtime_error("the pages could not be finished");
  return whole;
}

bool WritePdf(const linelist::Document& document, const QDate& date, const QString& path,
              const QPageLayout& layout, const Progress& progress) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(file.errorString().toStdString());
  bool whole = false;
  {
    QPdfWriter pdf(&file);
    pdf.setResolution(300);
    pdf.setTitle(Content::Title(document));
    pdf.setCreator(QStringLiteral("Tarvalin"));
    pdf.setPageLayout(layout);
    whole = Paint(document, date, pdf, progress);
  }
  if (!whole) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    // A full disk is said so, as for every file the program writes.
    if (file.error() == QFileDevice::ResourceError) {
      throw std::system_error(std::make_error_code(std::errc::no_space_on_device),
                              file.errorString().toStdString());
    }
    throw std::runtime_error(file.errorString().toStdString());
  }
  return true;
}

bool Print(const linelist::Document& document, const QDate& date, QPrinter& printer,
           const Progress& progress) {
  printer.setDocName(Content::Title(document));
  return Paint(document, date, printer, progress);
}

}  // namespace calcsheet
