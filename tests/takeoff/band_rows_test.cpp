#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;
using tarvalin::SheetWindow;

// A list of 50 pipes in a window that shows about 40 of them: the frozen
// bands must show, beside every row of the sheet, that row's own cells.
class BandRowsTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QByteArray csv = "kind,line,diameter,length,thickness\r\n";
    for (int i = 1; i <= 50; ++i) csv += "pipe,P-" + QByteArray::number(i) + ",57,10,40\r\n";
    ASSERT_TRUE(sheet.OpenFile(WriteFile(dir, "fifty.csv", csv)));
    sheet.resize(1600, 975);
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    left = view()->findChild<QTableView*>("FrozenLeft");
    right = view()->findChild<QTableView*>("FrozenRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    view()->setFocus();
  }
  tarvalin::SheetView* view() { return sheet.View(); }
  const linelist::Document& doc() { return sheet.Document(); }
  int LineColumn() { return doc().ColumnFor("line"); }
  void Keys(const char* keys) {
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
    QCoreApplication::processEvents();
  }
  // Typed as a user would: Tab between the cells, Enter at the end.
  void TypeLine(const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i) {
      for (QChar c : cells[i]) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
      }
      QTest::keyClick(QApplication::focusWidget(),
                      i + 1 < cells.size() ? Qt::Key_Tab : Qt::Key_Return);
      QCoreApplication::processEvents();
    }
  }
  // Row by row down the sheet's viewport: the row each band shows at the
  // height of a row of the sheet is that row, at the same height.
  void ExpectBandsBesideTheirRows(const char* after) {
    SCOPED_TRACE(after);
    QCoreApplication::processEvents();
    QWidget* sheetPort = view()->viewport();
    int rowsSeen = 0;
    for (int y = 1; y < sheetPort->height(); y += 4) {
      const int row = view()->rowAt(y);
      if (row < 0 || view()->isRowHidden(row)) continue;
      const int top = view()->rowViewportPosition(row);
      for (QTableView* band : {left, right}) {
        if (!band->isVisible()) continue;
        const QPoint at = band->viewport()->mapFromGlobal(sheetPort->mapToGlobal(QPoint(0, y)));
        ASSERT_EQ(band->rowAt(at.y()), row) << band->objectName().toStdString() << " at y " << y;
        const QPoint bandTop = sheetPort->mapFromGlobal(
            band->viewport()->mapToGlobal(QPoint(0, band->rowViewportPosition(row))));
        ASSERT_EQ(bandTop.y(), top) << band->objectName().toStdString() << " row " << row;
        ASSERT_EQ(band->rowHeight(row), view()->rowHeight(row)) << row;
      }
      if (top + view()->rowHeight(row) <= y + 4) ++rowsSeen;
    }
    EXPECT_GT(rowsSeen, 0);
    // What the bands show is that of the rows beside them, text and all.
    const int line = LineColumn();
    const int area = sheet.Model()->ResultColumn(0);
    for (int row = view()->rowAt(1); row >= 0 && row < sheet.Model()->rowCount() &&
                                     view()->rowViewportPosition(row) < sheetPort->height();
         ++row) {
      if (view()->isRowHidden(row)) continue;
      const QPoint at = left->viewport()->mapFromGlobal(
          sheetPort->mapToGlobal(QPoint(0, view()->rowViewportPosition(row) + 2)));
      const QModelIndex shown = left->indexAt(QPoint(left->columnViewportPosition(line), at.y()));
      ASSERT_EQ(shown.data().toString(), sheet.Model()->index(row, line).data().toString()) << row;
      const QPoint atRight = right->viewport()->mapFromGlobal(
          sheetPort->mapToGlobal(QPoint(0, view()->rowViewportPosition(row) + 2)));
      if (!right->isColumnHidden(area)) {
        const QModelIndex result =
            right->indexAt(QPoint(right->columnViewportPosition(area), atRight.y()));
        ASSERT_EQ(result.row(), row);
      }
    }
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
  QTableView* left = nullptr;
  QTableView* right = nullptr;
};

TEST_F(BandRowsTest, LinesAddedAtTheEndWithAnErrorAmongThem) {
  Keys("Ctrl+End");
  ExpectBandsBesideTheirRows("Ctrl+End");
  const QStringList lines[] = {{"管道", "X-1", "108", "10", "50"},
                               {"管道", "X-2", "219", "10", "50"},
                               {"管道", "X-3", "325", "10", "50"},
                               {"管道", "X-4", "abc", "10", "50"},
                               {"管道", "X-5", "57", "10", "50"}};
  for (const QStringList& cells : lines) {
    Keys("Ctrl+Return");
    TypeLine(cells);
    ExpectBandsBesideTheirRows(cells[1].toUtf8().constData());
  }
  ASSERT_EQ(sheet.Model()->rowCount(), 55);
  EXPECT_EQ(doc().Field(53, doc().IndexOf(Column::Diameter)), "abc");
  EXPECT_EQ(right->verticalScrollBar()->value(), view()->verticalScrollBar()->value());
  EXPECT_EQ(left->verticalScrollBar()->value(), view()->verticalScrollBar()->value());
}

TEST_F(BandRowsTest, InsertionsDeletionsSortingAndRowHeights) {
  Keys("Ctrl+End");
  // Lines inserted and deleted near the end, where the scroll range moves.
  for (int i = 0; i < 6; ++i) Keys("Ctrl+I");
  ExpectBandsBesideTheirRows("inserted");
  view()->setCurrentIndex(sheet.Model()->index(52, 0));
  for (int i = 0; i < 4; ++i) Keys("Ctrl+-");
  ExpectBandsBesideTheirRows("deleted");
  sheet.Model()->UndoStack()->undo();
  ExpectBandsBesideTheirRows("deletion undone");
  // Sorted by the line number, descending: every row moves.
  view()->setCurrentIndex(sheet.Model()->index(3, LineColumn()));
  sheet.Model()->SortLines(LineColumn(), true);
  ExpectBandsBesideTheirRows("sorted");
  // Rows made taller or hidden in the sheet, then scrolled by the wheel
  // over a band.
  view()->setRowHeight(30, 80);
  view()->setRowHeight(45, 3);
  view()->setRowHidden(40, true);
  ExpectBandsBesideTheirRows("row heights");
  Keys("Ctrl+Home");
  ExpectBandsBesideTheirRows("Ctrl+Home");
  QWheelEvent wheel(QPointF(5, 50), left->viewport()->mapToGlobal(QPointF(5, 50)), QPoint(),
                    QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(left->viewport(), &wheel);
  EXPECT_GT(view()->verticalScrollBar()->value(), 0);
  ExpectBandsBesideTheirRows("wheel over the band");
  view()->setRowHidden(40, false);
  Keys("Ctrl+End");
  ExpectBandsBesideTheirRows("shown again, at the end");
}

}  // namespace
