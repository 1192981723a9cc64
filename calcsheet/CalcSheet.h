#pragma once

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace linelist {
class Document;
}

// The calculation sheet (计算书) of a line list: a summary per kind and
// edition, every line's inputs, formulas with its numbers and results, the
// lines that could not be computed with their reasons, and a block to sign.
// Title, date and "第 N 页 共 M 页" on every page.
//
// The pages are laid out twice, block by block: once to count them, then to
// paint them; nothing holds the whole sheet, so its memory does not grow
// with the list.
namespace calcsheet {

class Source;

// Told how far the sheet has got, 0 to 1, between pages; false stops it.
using Progress = std::function<bool(double done)>;

// A4 upright with margins of 18 mm on the left and 15 mm elsewhere.
QPageLayout DefaultPageLayout();

// Lays the sheet out on the device's pages and paints them. False when
// progress stopped it; the device then holds the pages painted so far.
// Throws std::runtime_error when the device cannot take the pages.
bool Paint(const linelist::Document& document, const QDate& date, QPagedPaintDevice& device,
           const Progress& progress = {});
bool Paint(const Source& source, const QDate& date, QPagedPaintDevice& device,
           const Progress& progress = {});

// Writes the sheet as a PDF with its fonts embedded, whole or not at all:
// false, with nothing written, when progress stopped it. Throws
// std::runtime_error with the reason when the file cannot be written.
bool WritePdf(const linelist::Document& document, const QDate& date, const QString& path,
              const QPageLayout& layout = DefaultPageLayout(), const Progress& progress = {});
// The same from a source (calcsheet/Source.h): a list file read again for
// each walk, so that memory does not grow with its lines. Throws
// FileChanged, with nothing written, when the file changes meanwhile.
bool WritePdf(const Source& source, const QDate& date, const QString& path,
              const QPageLayout& layout = DefaultPageLayout(), const Progress& progress = {});

// The sheet laid out on a page layout and painted one page at a time, as a
// preview needs: the pages are counted in steps, each page remembering the
// block it starts in, and a page is painted by laying out again from there.
// It holds the document by reference.
class PagedSheet {
 public:
  PagedSheet(const linelist::Document& document, const QDate& date, const QPageLayout& layout);
  ~PagedSheet();
  PagedSheet(const PagedSheet&) = delete;
  PagedSheet& operator=(const PagedSheet&) = delete;

  // Counts on for about the given milliseconds; true once every page is counted.
  bool Count(int milliseconds);
  bool Counted() const;
  // The pages counted so far; all of them once Counted().
  int Pages() const;
  // The layout's paper and the part of it painted, in the sheet's own units.
  QSizeF PaperSize() const;
  QRectF PaintRect() const;
  // Paints page (from 1, counted) with painter in the sheet's units, its
  // origin at PaintRect's top left.
  void PaintPage(int page, QPainter& painter) const;

 private:
  struct Counting;
  std::unique_ptr<Counting> d_;
};

// Prints the sheet on a printer already set up; a print stopped by progress
// is aborted, so that no part of it is printed. False when stopped.
bool Print(const linelist::Document& document, const QDate& date, QPrinter& printer,
           const Progress& progress = {});

}  // namespace calcsheet
