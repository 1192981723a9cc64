#include <QApplication>
#include <QDockWidget>
#include <QTest>

#include "SheetTest.h"
#include "takeoff/SheetWindow.h"
#include "ui/Settings.h"

namespace {

using tarvalin::SheetWindow;

// No window's placement or docks kept from another test.
void Forget() {
  tarvalin::Settings settings;
  for (const char* key : {"pos", "size", "maximized", "docks"}) {
    settings.setValue(QString("takeoff/window/") + key, QVariant());
  }
}

// The tab shown: Qt keeps the other docks of a tab group visible, out of the
// window.
QDockWidget* ShownDock(const SheetWindow& sheet) {
  for (QDockWidget* dock : sheet.findChildren<QDockWidget*>()) {
    if (dock->isVisible() && sheet.rect().intersects(dock->geometry())) return dock;
  }
  return nullptr;
}

double DockShare(const SheetWindow& sheet) {
  const QDockWidget* dock = ShownDock(sheet);
  return dock == nullptr ? 0 : static_cast<double>(dock->height()) / sheet.height();
}

// The 汇总 and 清单 take a third of the window and keep their share as it
// grows; a share the user drags them to is kept instead, here and next time.
TEST(SheetDocks, TheDocksKeepTheirShareOfTheWindow) {
  Forget();
  RecordingQuestions prompts;
  {
    SheetWindow sheet;
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_NEAR(DockShare(sheet), 1.0 / 3, 0.02);
    sheet.resize(900, 1200);
    QCoreApplication::processEvents();
    EXPECT_NEAR(DockShare(sheet), 1.0 / 3, 0.02);

    // The edge above the dock, where the pointer becomes the one for
    // dragging it, dragged up by 240 pixels.
    const QDockWidget* dock = ShownDock(sheet);
    ASSERT_NE(dock, nullptr);
    QPoint edge;
    for (int y = dock->geometry().top() - 1; y > dock->geometry().top() - 20; --y) {
      QTest::mouseMove(&sheet, QPoint(sheet.width() / 2, y));
      if (sheet.cursor().shape() == Qt::SplitVCursor) {
        edge = QPoint(sheet.width() / 2, y);
        break;
      }
    }
    ASSERT_FALSE(edge.isNull()) << "no edge to drag above the dock";
    QTest::mousePress(&sheet, Qt::LeftButton, {}, edge);
    for (const int by : {120, 240}) {
      QTest::mouseMove(&sheet, edge - QPoint(0, by));
      QCoreApplication::processEvents();
    }
    QTest::mouseRelease(&sheet, Qt::LeftButton, {}, edge - QPoint(0, 240));
    QCoreApplication::processEvents();
    EXPECT_NEAR(DockShare(sheet), 0.53, 0.02);
    sheet.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_NEAR(DockShare(sheet), 0.53, 0.02);
    ASSERT_TRUE(sheet.close());
  }
  SheetWindow next;
  next.ShowSheet();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
  next.resize(900, 800);
  QCoreApplication::processEvents();
  EXPECT_NEAR(DockShare(next), 0.53, 0.02);
  Forget();
}

}  // namespace
