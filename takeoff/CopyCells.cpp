#include "takeoff/CopyCells.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>

namespace tarvalin {

void CopyAsCells(QTableView* table, QPushButton* button, QObject* context,
                 std::function<std::string()> cells, Tell refuse) {
  auto* copy = new QAction("复制", table);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  table->addAction(copy);
  const auto toClipboard = [cells = std::move(cells)] {
    QApplication::clipboard()->setText(QString::fromStdString(cells()));
  };
  QObject::connect(copy, &QAction::triggered, context, Guarded(toClipboard, refuse));
  QObject::connect(button, &QPushButton::clicked, context, Guarded(toClipboard, refuse));
}

}  // namespace tarvalin
