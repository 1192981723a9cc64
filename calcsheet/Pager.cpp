#include "calcsheet/Pager.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace calcsheet {

namespace {

// The Kai face installed with the program, which the PDF embeds; Latin text
// and signs it lacks come from the faces Qt falls back to. Without kerning a
// line is as wide as its characters, which is how lines are measured.
QFont PaperFont(qreal points, bool bold) {
  QFont font;
  font.setFamilies({"AR PL UKai CN", "AR PL UKai TW", "KaiTi"});
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setKerning(false);
  return font;
}

bool Chinese(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that does not start a line.
bool Closing(char32_t c) {
  return QStringView(u"，。；：、）》”’！？").contains(QChar(static_cast<char16_t>(c)));
}

const QColor kErrorColour(0xc0, 0x00, 0x00);
constexpr double kCaptionColumn = 0.24;  // a formula's caption, of the width
constexpr double kFormulaAt = 0.25;

}  // namespace

Face::Face(const QFont& font, QPaintDevice* device)
    : font_(font, device),
      device_(device),
      metrics_(font_, device),
      lineHeight_(metrics_.lineSpacing()),
      ascent_(metrics_.ascent()) {}

// Calls each with every character of text.
template <typename Each>
void EachChar(QStringView text, Each each) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    each(c);
  }
}

Face::Char& Face::Known(char32_t c) {
  const std::size_t page = c / 256;
  if (page >= known_.size()) known_.resize(page + 1);
  if (!known_[page]) known_[page] = std::make_unique<std::array<Char, 256>>();
  return (*known_[page])[c % 256];
}

qreal Face::CharWidth(char32_t c) {
  Char& known = Known(c);
  if (known.width < 0) known.width = metrics_.horizontalAdvance(QString::fromUcs4(&c, 1));
  return known.width;
}

qreal Face::Width(QStringView text) {
  qreal width = 0;
  EachChar(text, [&](char32_t c) { width += CharWidth(c); });
  return width;
}

const Face::Char& Face::GlyphOf(char32_t c) {
  Char& known = Known(c);
  if (known.font != -2) return known;
  QTextLayout layout(QString::fromUcs4(&c, 1), font_, device_);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  known.font = -1;
  if (runs.size() == 1 && runs.front().glyphIndexes().size() == 1) {
    const QRawFont raw = runs.front().rawFont();
    auto same = std::find(fonts_.begin(), fonts_.end(), raw);
    if (same == fonts_.end()) same = fonts_.insert(fonts_.end(), raw);
    known.font = static_cast<int>(same - fonts_.begin());
    known.index = runs.front().glyphIndexes().front();
  }
  return known;
}

void Face::Draw(QPainter& painter, QPointF at, QStringView text) {
  int font = -1;
  const auto flush = [&] {
    if (indexes_.isEmpty()) return;
    run_.setRawFont(fonts_[font]);
    run_.setGlyphIndexes(indexes_);
    run_.setPositions(positions_);
    painter.drawGlyphRun(at, run_);
    // Once the run lets go of them, the lists are no longer shared and keep
    // their room for the next run.
    run_.setGlyphIndexes({});
    run_.setPositions({});
    indexes_.clear();
    positions_.clear();
  };
  qreal x = 0;
  EachChar(text, [&](char32_t c) {
    const Char& glyph = GlyphOf(c);
    if (glyph.font != font) flush();
    if (glyph.font < 0) {
      // Sized for the device the sheet is laid out on, whatever the painter's.
      QFont shown(font_);
      shown.setPointSizeF(font_.pointSizeF() * device_->logicalDpiY() /
                          painter.device()->logicalDpiY());
      painter.setFont(shown);
      painter.drawText(at + QPointF(x, 0), QString::fromUcs4(&c, 1));
    } else {
      font = glyph.font;
      indexes_ << glyph.index;
      positions_ << QPointF(x, 0);
    }
    x += CharWidth(c);
  });
  flush();
}

QStringList Face::Wrap(const QString& text, qreal first, qreal rest) {
  QStringList lines;
  const QList<uint> chars = text.toUcs4();
  qsizetype start = 0;  // in chars
  qsizetype breakAt = -1;
  qreal width = 0;
  qreal limit = first;
  const auto cut = [&](qsizetype at) {
    lines << QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()) + start,
                               at - start)
                 .trimmed();
    start = at;
    while (start < chars.size() && chars[start] == ' ') ++start;
    width = 0;
    for (qsizetype i = start; i < at; ++i) width += CharWidth(chars[i]);
    limit = rest;
    breakAt = -1;
  };
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (i > start && Chinese(c) && !Closing(c)) breakAt = i;
    const qreal w = CharWidth(c);
    if (width + w > limit && i > start && c != ' ') cut(breakAt > start ? breakAt : i);
    width += w;
    if (c == ' ' || (Chinese(c) && i + 1 < chars.size() && !Closing(chars[i + 1]))) {
      breakAt = i + 1;
    }
  }
  if (start < chars.size() || lines.isEmpty()) cut(chars.size());
  return lines;
}

Faces::Faces(QPaintDevice* device)
    : body(PaperFont(10.5, false), device),
      bold(PaperFont(10.5, true), device),
      heading(PaperFont(13, true), device),
      title(PaperFont(18, true), device),
      small(PaperFont(9, false), device) {}

Pager::Pager(QPagedPaintDevice& device, QPainter* painter, Faces& faces, Frame frame, NextPage next)
    : device_(device),
      painter_(painter),
      faces_(faces),
      frame_(std::move(frame)),
      next_(std::move(next)),
      width_(device.width()),
      top_(faces.small.LineHeight() * 2),
      bodyHeight_(device.height() - top_ - faces.small.LineHeight() * 2) {
  if (bodyHeight_ < faces.title.LineHeight() * 4 || width_ < faces.body.LineHeight() * 12) {
    throw std::runtime_error("the page is too small for the calculation sheet");
  }
}

Pager::Laid Pager::Lay(const Paragraph& p) {
  Face& body = faces_.body;
  Laid laid{&p, {}, {}, {}, 1, body.LineHeight(), 0, &body};
  switch (p.style) {
    case Style::Title:
      laid.face = &faces_.title;
      laid.text = faces_.title.Wrap(p.text, width_, width_);
      laid.row = faces_.title.LineHeight() * 1.3;
      break;
    case Style::Centred:
      laid.text = body.Wrap(p.text, width_, width_);
      break;
    case Style::Heading:
      laid.face = &faces_.heading;
      laid.text = faces_.heading.Wrap(p.text, width_, width_);
      laid.row = faces_.heading.LineHeight() * 1.2;
      laid.before = body.LineHeight();
      break;
    case Style::LineHeading:
      laid.face = &faces_.bold;
      laid.text = faces_.bold.Wrap(p.text, width_, width_);
      laid.before = body.LineHeight() * 0.6;
      break;
    case Style::Text:
    case Style::Error: {
      laid.lead << p.lead;
      const qreal lead = faces_.bold.Width(p.lead);
      laid.text = body.Wrap(p.text, std::max(width_ - lead, width_ / 4), width_);
      break;
    }
    case Style::Step:
      laid.lead = body.Wrap(p.lead, width_ * kCaptionColumn, width_ * kCaptionColumn);
      laid.text = body.Wrap(p.text, width_ * (1 - kFormulaAt), width_ * (1 - kFormulaAt));
      break;
    case Style::HeaderRow:
    case Style::TotalRow:
      laid.face = &faces_.bold;
      laid.row = body.LineHeight() * 1.35;
      break;
    case Style::Row:
      laid.row = body.LineHeight() * 1.35;
      if (p.wrapCells) WrapCells(laid);
      break;
    case Style::Signature:
      laid.face = &faces_.bold;
      laid.row = body.LineHeight() * 1.5;
      laid.before = body.LineHeight() * 2;
      break;
  }
  laid.rows = static_cast<int>(std::max({qsizetype{1}, laid.lead.size(), laid.text.size()}));
  for (const QStringList& cell : laid.cells)
    laid.rows = std::max(laid.rows, static_cast<int>(cell.size()));
  return laid;
}

void Pager::WrapCells(Laid& laid) {
  const Paragraph& p = *laid.paragraph;
  Face& face = *laid.face;
  const qreal pad = faces_.body.LineHeight() * 0.3;
  laid.cells.reserve(static_cast<std::size_t>(p.cells.size()));
  bool wrapped = false;
  for (qsizetype i = 0; i < p.cells.size(); ++i) {
    const qreal width = std::max(width_ * p.columns[i] - 2 * pad, face.LineHeight());
    QStringList lines;
    for (const QString& part : p.cells[i].split(QLatin1Char('\n')))
      lines << face.Wrap(part, width, width);
    wrapped = wrapped || lines.size() > 1;
    laid.cells.push_back(std::move(lines));
  }
  // The lines of a tall row closer together, as in a paragraph.
  if (wrapped) laid.row = faces_.body.LineHeight() * 1.1;
}

qreal Pager::Height(const Laid& laid, bool atTop) const {
  return (atTop ? 0 : laid.before) + laid.rows * laid.row;
}

bool Pager::Place(const Block& block) {
  if (stopped_) return false;
  if (page_ == 0 && !StartPage()) return false;
  std::vector<Laid> laid;
  laid.reserve(block.paragraphs.size());
  for (const Paragraph& p : block.paragraphs) laid.push_back(Lay(p));
  if (laid.empty()) return true;
  if (block.newPage && y_ > 0 && !StartPage()) return false;

  qreal whole = Height(laid[0], true);
  for (std::size_t i = 1; i < laid.size(); ++i) whole += Height(laid[i], false);
  const bool together = block.together && whole <= bodyHeight_;
  // A flowing block keeps its first paragraph with the first line of the next.
  qreal kept = whole;
  if (!together) {
    kept = Height(laid[0], true) + (laid.size() > 1 ? laid[1].before + laid[1].row : 0);
  }
  if (y_ > 0 && !Fits(kept + laid[0].before) && !StartPage()) return false;

  for (const Laid& l : laid) {
    // A paragraph that fits on a page is not split.
    if (y_ > 0 && !Fits(Height(l, false)) && Height(l, true) <= bodyHeight_ && !StartPage()) {
      return false;
    }
    if (y_ > 0) y_ += l.before;
    for (int r = 0; r < l.rows; ++r) {
      if (!Fits(l.row) && !StartPage()) return false;
      if (Painting()) DrawLine(l, r);
      y_ += l.row;
    }
  }
  return true;
}

void Pager::PaintOnly(int page, const Mark& from) {
  only_ = page;
  page_ = from.page;
  y_ = from.y;
}

bool Pager::StartPage() {
  if (only_ != 0 && page_ >= only_) {
    stopped_ = true;  // the page painted is full
    return false;
  }
  if (page_ > 0) {
    if (next_ && !next_(page_ + 1)) {
      stopped_ = true;
      return false;
    }
    if (painter_ != nullptr && only_ == 0) {
      // The pages go to the painter's device; device_ gives the layout's metrics.
      auto* paged = dynamic_cast<QPagedPaintDevice*>(painter_->device());
      if (paged == nullptr || !paged->newPage()) {
        throw std::runtime_error("a new page could not be started");
      }
    }
  }
  ++page_;
  y_ = 0;
  if (Painting()) DrawFrame();
  return true;
}

void Pager::DrawFrame() {
  Face& small = faces_.small;
  painter_->setPen(Qt::black);
  const qreal dateWidth = small.Width(frame_.date);
  if (shownTitle_.isNull()) {
    // A long project name is cut short with an ellipsis before the date,
    // measured once for every page.
    const qreal room = width_ - dateWidth - small.LineHeight();
    shownTitle_ = frame_.title;
    if (small.Width(shownTitle_) > room) {
      const QString ellipsis = QStringLiteral("…");
      qsizetype keep = 0;
      qreal used = small.Width(ellipsis);
      while (keep < shownTitle_.size()) {
        const qsizetype step = shownTitle_[keep].isHighSurrogate() ? 2 : 1;
        const qreal next = small.Width(QStringView(shownTitle_).mid(keep, step));
        if (used + next > room) break;
        used += next;
        keep += step;
      }
      shownTitle_ = shownTitle_.left(keep) + ellipsis;
    }
  }
  small.Draw(*painter_, QPointF(0, small.Ascent()), shownTitle_);
  small.Draw(*painter_, QPointF(width_ - dateWidth, small.Ascent()), frame_.date);
  const qreal rule = small.LineHeight() * 1.3;
  painter_->drawLine(QPointF(0, rule), QPointF(width_, rule));
  // A preview shows its first pages while the rest are still being counted.
  const QString count = frame_.pages > 0 ? QString::number(frame_.pages) : QStringLiteral("…");
  const QString number = QStringLiteral("第 %1 页 共 %2 页").arg(page_).arg(count);
  small.Draw(*painter_,
             QPointF((width_ - small.Width(number)) / 2, device_.height() - small.LineHeight() / 2),
             number);
}

void Pager::DrawLine(const Laid& l, int r) {
  const Paragraph& p = *l.paragraph;
  Face& face = *l.face;
  // The line's baseline, its extra height shared above and below.
  const qreal baseline = top_ + y_ + (l.row - face.LineHeight()) / 2 + face.Ascent();
  painter_->setPen(p.style == Style::Error ? kErrorColour : QColor(Qt::black));
  const auto text = [&](Face& f, qreal x, const QString& line) {
    f.Draw(*painter_, QPointF(x, baseline), line);
  };
  const auto at = [](const QStringList& lines, int r) {
    return r < lines.size() ? lines[r] : QString();
  };
  switch (p.style) {
    case Style::Title:
    case Style::Centred:
      text(face, (width_ - face.Width(l.text[r])) / 2, l.text[r]);
      break;
    case Style::Heading:
    case Style::LineHeading:
      text(face, 0, l.text[r]);
      break;
    case Style::Text:
    case Style::Error: {
      qreal x = 0;
      if (r == 0) {
        text(faces_.bold, 0, p.lead);
        x = faces_.bold.Width(p.lead);
      }
      text(face, x, at(l.text, r));
      break;
    }
    case Style::Step:
      text(face, 0, at(l.lead, r));
      text(face, width_ * kFormulaAt, at(l.text, r));
      break;
    case Style::HeaderRow:
    case Style::Row:
    case Style::TotalRow:
    case Style::Signature:
      DrawCells(l, baseline, r);
      break;
  }
}

void Pager::DrawCells(const Laid& l, qreal baseline, int r) {
  const Paragraph& p = *l.paragraph;
  Face& face = *l.face;
  const qreal top = top_ + y_;
  const qreal pad = faces_.body.LineHeight() * 0.3;
  if (r == 0 && (p.style == Style::HeaderRow || p.style == Style::TotalRow)) {
    painter_->drawLine(QPointF(0, top), QPointF(width_, top));
  }
  if (r == 0 && p.ruleAbove) {
    QPen pen = painter_->pen();
    pen.setColor(Qt::gray);
    painter_->save();
    painter_->setPen(pen);
    painter_->drawLine(QPointF(0, top), QPointF(width_, top));
    painter_->restore();
  }
  if (r + 1 == l.rows && p.style == Style::HeaderRow) {
    painter_->drawLine(QPointF(0, top + l.row), QPointF(width_, top + l.row));
  }
  if (l.cells.empty() && r > 0) return;
  qreal x = 0;
  for (qsizetype i = 0; i < p.cells.size(); ++i) {
    const qreal column =
        p.style == Style::Signature ? width_ / p.cells.size() : width_ * p.columns[i];
    const std::size_t at = static_cast<std::size_t>(i);
    if (!l.cells.empty() && qsizetype{r} >= l.cells[at].size()) {
      x += column;
      continue;
    }
    const QString& cell = l.cells.empty() ? p.cells[i] : l.cells[at][qsizetype{r}];
    const qreal w = face.Width(cell);
    if (p.style == Style::Signature) {
      face.Draw(*painter_, QPointF(x, baseline), cell);
      const qreal under = baseline + pad / 2;
      painter_->drawLine(QPointF(x + w, under), QPointF(x + column - 2 * pad, under));
    } else if (w > column - 2 * pad && w > 0) {
      // A text wider than its column, in whatever face, is narrowed to fit
      // it rather than drawn into the next.
      painter_->save();
      painter_->translate(x + pad, baseline);
      painter_->scale((column - 2 * pad) / w, 1);
      face.Draw(*painter_, QPointF(0, 0), cell);
      painter_->restore();
    } else if (i < p.leftCells) {
      face.Draw(*painter_, QPointF(x + pad, baseline), cell);
    } else {
      face.Draw(*painter_, QPointF(x + column - pad - w, baseline), cell);
    }
    x += column;
  }
}

}  // namespace calcsheet
