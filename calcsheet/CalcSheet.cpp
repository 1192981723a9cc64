#include "calcsheet/CalcSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <stdexcept>

#include "linelist/document.h"
#include "linelist/writers.h"

namespace calcsheet {

namespace {

// The Kai face installed with the program, which the PDF embeds; Latin text
// and signs it lacks come from the faces Qt falls back to.
QFont PaperFont() {
  QFont font;
  font.setFamilies({"AR PL UKai CN", "AR PL UKai TW", "KaiTi"});
  font.setPointSizeF(10.5);
  return font;
}

QString Title(const linelist::Document& document) {
  const QString project = QString::fromStdString(document.Project());
  return project.isEmpty() ? QStringLiteral("工程量计算书")
                           : project + QStringLiteral(" 工程量计算书");
}

}  // namespace

void Paint(const linelist::Document& document, const QDate& date, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("the pages could not be started");
  const QFont font = PaperFont();

  QTextDocument text;
  text.documentLayout()->setPaintDevice(&device);
  text.setDefaultFont(font);
  text.setHtml(SheetHtml(document, date));

  const qreal width = device.width();
  const qreal height = device.height();
  const qreal line = QFontMetricsF(font, &device).height();
  const qreal top = line * 2;     // title and date, a rule, a gap
  const qreal bottom = line * 2;  // a gap, the page number
  const QSizeF body(width, height - top - bottom);
  text.setPageSize(body);
  const int pages = text.pageCount();
  const QString title = Title(document);
  const QString day = QStringLiteral("日期：") + date.toString(Qt::ISODate);

  painter.setFont(font);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    painter.drawText(QRectF(0, 0, width, line), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(QRectF(0, 0, width, line), Qt::AlignRight | Qt::AlignVCenter, day);
    painter.drawLine(QPointF(0, line * 1.25), QPointF(width, line * 1.25));

    painter.save();
    painter.translate(0, top - page * body.height());
    const QRectF shown(QPointF(0, page * body.height()), body);
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = shown;
    context.palette.setColor(QPalette::Text, Qt::black);
    text.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.drawText(QRectF(0, height - line, width, line), Qt::AlignCenter,
                     QStringLiteral("第 %1 页，共 %2 页")
                         .arg(QString::number(page + 1), QString::number(pages)));
  }
  if (!painter.end()) throw std::runtime_error("the pages could not be finished");
}

void WritePdf(const linelist::Document& document, const QDate& date, const QString& path) {
  // Made in memory and written as the line lists are, so that a failed write
  // says why (a full disk) and leaves no file behind.
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&file);
    pdf.setResolution(300);
    pdf.setTitle(Title(document));
    pdf.setCreator(QStringLiteral("Tarvalin"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(18, 15, 15, 15), QPageLayout::Millimeter));
    Paint(document, date, pdf);
  }
  const QByteArray& bytes = file.data();
  linelist::WriteWhole(QFile::encodeName(path).toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void Print(const linelist::Document& document, QPrinter& printer) {
  printer.setDocName(Title(document));
  Paint(document, QDate::currentDate(), printer);
}

}  // namespace calcsheet
