#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "calcsheet/Content.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace calcsheet {

// A font on the pages and the widths of the characters it has met. Lines are
// broken by these widths, in the pass that counts the pages and in the one
// that paints them alike, so both break every line at the same place.
class Face {
 public:
  Face(const QFont& font, QPaintDevice* device);
  const QFont& Font() const { return font_; }
  qreal LineHeight() const { return lineHeight_; }
  qreal Ascent() const { return ascent_; }
  qreal Width(QStringView text);
  // The text in lines, the first no wider than first and the others than
  // rest: broken after a space or beside a Chinese character where one is
  // near, anywhere else only where a run has none.
  QStringList Wrap(const QString& text, qreal first, qreal rest);
  // Paints one line with its left end of the baseline at `at`, each
  // character where Width puts it. The glyph of each character is looked up
  // once, in the face Qt picks for it, so a line is not shaped again.
  void Draw(QPainter& painter, QPointF at, QStringView text);

 private:
  // What is known of a character, kept in pages of 256 characters: looked
  // up for every character drawn or measured, so by index, not by hash.
  struct Char {
    qreal width = -1;  // -1 until measured
    int font = -2;     // in fonts_; -1 for a character that is not one glyph, -2 until looked up
    quint32 index = 0;
  };
  Char& Known(char32_t c);
  qreal CharWidth(char32_t c);
  const Char& GlyphOf(char32_t c);

  QFont font_;
  QPaintDevice* device_;
  QFontMetricsF metrics_;
  qreal lineHeight_;
  qreal ascent_;
  std::vector<std::unique_ptr<std::array<Char, 256>>> known_;
  std::vector<QRawFont> fonts_;
  // A glyph run with its indexes and positions, kept from one run to the next.
  QGlyphRun run_;
  QList<quint32> indexes_;
  QList<QPointF> positions_;
};

// The faces of the sheet, made once for a device and kept for both passes.
struct Faces {
  explicit Faces(QPaintDevice* device);
  Face body, bold, heading, title, small;
};

// What every page carries: the title and date at the top, the page number
// and the page count at the foot.
struct Frame {
  QString title;
  QString date;
  int pages = 0;  // 0 while the pages are being counted
};

// Places blocks on pages: a block kept together goes whole onto the page
// where it fits, or onto the next; a longer one flows, its first two
// paragraphs together. Without a painter it only counts the pages. The
// pages are laid out by device's metrics and painted on the painter's device,
// the painter scaled to device's units.
class Pager {
 public:
  // Asked before each page after the first, with the number of the page
  // about to start; false stops the sheet there.
  using NextPage = std::function<bool(int page)>;
  Pager(QPagedPaintDevice& device, QPainter* painter, Faces& faces, Frame frame, NextPage next);

  // False once stopped.
  bool Place(const Block& block);
  int Pages() const { return page_; }

  // Where the pager stands between blocks: on which page, how far down.
  struct Mark {
    int page = 0;
    qreal y = 0;
  };
  Mark Where() const { return {page_, y_}; }
  // Takes up the pages at from, laying them out as before but painting only
  // page `page` (without starting a new page on the device); stops once
  // that page is full.
  void PaintOnly(int page, const Mark& from);

 private:
  // A paragraph broken into lines: rows of the lead's and the text's lines
  // side by side, after a space.
  struct Laid {
    const Paragraph* paragraph;
    QStringList lead, text;
    std::vector<QStringList> cells;  // a row's cells broken into lines, where it wraps them
    int rows;
    qreal row;
    qreal before;
    Face* face;
  };
  Laid Lay(const Paragraph& paragraph);
  void WrapCells(Laid& laid);
  qreal Height(const Laid& laid, bool atTop) const;
  // Line r of a paragraph, at the current place.
  void DrawLine(const Laid& laid, int r);
  void DrawCells(const Laid& laid, qreal baseline, int r);
  bool StartPage();
  void DrawFrame();
  bool Fits(qreal height) const { return y_ + height <= bodyHeight_ + 0.01; }
  bool Painting() const { return painter_ != nullptr && (only_ == 0 || page_ == only_); }

  QPagedPaintDevice& device_;
  QPainter* painter_;
  Faces& faces_;
  Frame frame_;
  QString shownTitle_;  // the title as the frame has room for it, once drawn
  NextPage next_;
  qreal width_;
  qreal top_;  // where the body starts, below the title and date
  qreal bodyHeight_;
  int page_ = 0;
  qreal y_ = 0;  // in the body
  bool stopped_ = false;
  int only_ = 0;  // the one page painted; 0: every page
};

}  // namespace calcsheet
