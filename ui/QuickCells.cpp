#include "ui/QuickCells.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace tarvalin {

const QStaticText& QuickCells::Laid(const QString& text, const QFont& font) const {
  // Another face or size lays every text out anew; the store is bounded, as
  // a long list's figures seldom repeat.
  if (font != font_ || laid_.size() > 4096) {
    laid_.clear();
    font_ = font;
  }
  auto at = laid_.find(text);
  if (at == laid_.end()) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font);
    at = laid_.insert(text, laid);
  }
  return *at;
}

void QuickCells::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // Anything but one line of plain text goes the style's way.
  if (cell.text.isEmpty() || cell.text.contains(QLatin1Char('\n')) ||
      cell.features.testFlag(QStyleOptionViewItem::HasDecoration) ||
      cell.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QWidget* widget = cell.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // With neither icon nor check the text has the whole cell, within the
  // margins the style keeps (asking the style for it would lay it out).
  const QRect room = cell.rect;
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QStaticText& text = Laid(cell.text, cell.font);
  const QSize size = text.size().toSize();
  if (size.width() > room.width() - 2 * margin) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The panel, the selection and the focus as the style draws them, then the
  // text where the style puts it.
  cell.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
  const QRect placed = QStyle::alignedRect(cell.direction, cell.displayAlignment, size,
                                           room.adjusted(margin, 0, -margin, 0));
  const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled)  ? QPalette::Disabled
                                     : !(cell.state & QStyle::State_Active) ? QPalette::Inactive
                                                                            : QPalette::Normal;
  painter->save();
  painter->setFont(cell.font);
  painter->setPen(cell.palette.color(
      group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawStaticText(placed.topLeft(), text);
  painter->restore();
}

}  // namespace tarvalin
