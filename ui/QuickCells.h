#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace tarvalin {

// Draws a read-only table's cells as the style does, but keeps each text laid
// out: a pane that draws the same figures again on every edit shapes each of
// them once. A text its cell cannot hold whole is drawn by the style, elided
// as before.
class QuickCells : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const QStaticText& Laid(const QString& text, const QFont& font) const;

  mutable QHash<QString, QStaticText> laid_;
  mutable QFont font_;
};

}  // namespace tarvalin
