#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;
using tarvalin::SheetWindow;

// A new list (every column) in a window far narrower than its columns.
class FrozenTest : public testing::Test {
 public:
  void SetUp() override {
    for (const char* line : {"P-1", "P-2", "P-3"}) {
      sheet.AddLine({{"kind", "管道"}, {"line", line}, {"diameter", "100"}, {"length", "10"}});
    }
    sheet.resize(1300, 420);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    left = view()->findChild<QTableView*>("FrozenLeft");
    right = view()->findChild<QTableView*>("FrozenRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(left->isVisible());
    ASSERT_TRUE(right->isVisible());
  }
  tarvalin::SheetView* view() { return sheet.View(); }
  const linelist::Document& doc() { return sheet.Document(); }
  int LineColumn() { return doc().ColumnFor("line"); }
  // Where the sheet shows a cell, between the frozen bands or under them.
  void ExpectInView(const QModelIndex& index) {
    const QRect cell = view()->visualRect(index);
    const int from = left->geometry().right() + 1 - view()->viewport()->geometry().left();
    const int to = right->geometry().left() - view()->viewport()->geometry().left();
    EXPECT_GE(cell.left(), from) << index.column();
    EXPECT_LE(cell.right(), to) << index.column();
  }
  void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  void Type(const QString& text) {
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }

  RecordingQuestions prompts;
  SheetWindow sheet;
  QTableView* left = nullptr;
  QTableView* right = nullptr;
};

TEST_F(FrozenTest, KindLineAndResultsStayWhileTheKeysWalkThroughTheInputs) {
  QStringList frozen;
  for (QTableView* band : {left, right}) {
    for (int c = 0; c < band->model()->columnCount(); ++c) {
      if (!band->isColumnHidden(c))
        frozen << band->model()->headerData(c, Qt::Horizontal).toString();
    }
  }
  EXPECT_EQ(frozen.mid(0, 2), QStringList({"类型", "管线号/位号"}));
  EXPECT_EQ(frozen.size(), 2 + 7);
  EXPECT_EQ(right->geometry().right(), view()->viewport()->geometry().right());

  // Right from the line number through every input: each comes into view
  // between the bands, which stay where they are.
  view()->setCurrentIndex(sheet.Model()->index(0, LineColumn()));
  view()->setFocus();
  const QRect leftAt = left->geometry();
  const QRect rightAt = right->geometry();
  int inputs = 0;
  for (int visual = 2; visual < sheet.Model()->ResultColumn(0); ++visual) {
    Press(Qt::Key_Right);
    const QModelIndex current = view()->currentIndex();
    ASSERT_EQ(view()->horizontalHeader()->visualIndex(current.column()), visual);
    ExpectInView(current);
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
  EXPECT_GT(view()->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(left->geometry(), leftAt);
  EXPECT_EQ(right->geometry(), rightAt);
  // On into the results, which are in view already: nothing scrolls.
  const int scrolled = view()->horizontalScrollBar()->value();
  Press(Qt::Key_Right);
  EXPECT_EQ(view()->currentIndex().column(), sheet.Model()->ResultColumn(0));
  EXPECT_EQ(view()->horizontalScrollBar()->value(), scrolled);
}

TEST_F(FrozenTest, AFrozenCellIsTypedIntoInItsBandWhereverTheInputsAre) {
  view()->setFocus();
  view()->horizontalScrollBar()->setValue(view()->horizontalScrollBar()->maximum());
  const int kind = doc().IndexOf(Column::Kind);
  view()->setCurrentIndex(sheet.Model()->index(0, kind));
  Type("valve");
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(left->isAncestorOf(editor));
  EXPECT_TRUE(editor->isVisible());
  Press(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc().Field(0, kind), "valve");
  EXPECT_EQ(view()->currentIndex(), sheet.Model()->index(1, kind));
  EXPECT_EQ(QApplication::focusWidget(), view());

  // Tab from the line number goes on to the first input...
  view()->setCurrentIndex(sheet.Model()->index(1, LineColumn()));
  Type("P-9");
  Press(Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc().Field(1, LineColumn()), "P-9");
  EXPECT_EQ(view()->horizontalHeader()->visualIndex(view()->currentIndex().column()), 2);
  ExpectInView(view()->currentIndex());
  // and edits it.
  EXPECT_TRUE(view()->viewport()->isAncestorOf(QApplication::focusWidget()));
  Press(Qt::Key_Escape);
  // One edit, one undo step.
  sheet.Model()->UndoStack()->undo();
  EXPECT_EQ(doc().Field(1, LineColumn()), "P-2");
}

TEST_F(FrozenTest, TheBandsFollowTheWindowsSizeAndFreezeWhatANarrowOneHasRoomFor) {
  sheet.resize(1300, 420);
  QCoreApplication::processEvents();
  EXPECT_EQ(right->geometry().right(), view()->viewport()->geometry().right());
  EXPECT_EQ(right->height(), left->height());
  // A narrower window freezes the last results it has room for, the error
  // and the areas and volumes first.
  sheet.resize(600, 420);
  QCoreApplication::processEvents();
  EXPECT_TRUE(left->isVisible());
  EXPECT_TRUE(right->isColumnHidden(sheet.Model()->ResultColumn(0)));
  EXPECT_FALSE(right->isColumnHidden(sheet.Model()->ErrorColumn()));
  EXPECT_EQ(right->geometry().right(), view()->viewport()->geometry().right());
  EXPECT_GE(right->geometry().left() - left->geometry().right(), 96);
  sheet.resize(1000, 420);
  QCoreApplication::processEvents();
  EXPECT_TRUE(right->isVisible());
  // A frozen column widened in the sheet is widened in its band.
  view()->setColumnWidth(sheet.Model()->ResultColumn(3), 150);
  EXPECT_EQ(right->columnWidth(sheet.Model()->ResultColumn(3)), 150);
  EXPECT_EQ(right->geometry().right(), view()->viewport()->geometry().right());
}

}  // namespace

// A window wider than all its columns: the results band lies over the
// sheet's own results, so none of them shows twice, and follows them when an
// input column is widened.
TEST_F(FrozenTest, AWindowWiderThanTheTableShowsEachResultOnce) {
  int total = 0;
  for (int c = 0; c < sheet.Model()->columnCount(); ++c) total += view()->columnWidth(c);
  sheet.resize(total + 400, 420);
  QCoreApplication::processEvents();
  ASSERT_EQ(view()->horizontalScrollBar()->maximum(), 0);
  const int first = sheet.Model()->ResultColumn(0);
  ASSERT_FALSE(right->isColumnHidden(first));
  const auto ownPlace = [&] {
    return view()->viewport()->geometry().left() + view()->columnViewportPosition(first);
  };
  EXPECT_EQ(right->geometry().left(), ownPlace());
  EXPECT_LT(right->geometry().right(), view()->viewport()->geometry().right());
  view()->setColumnWidth(LineColumn() + 1, view()->columnWidth(LineColumn() + 1) + 100);
  QCoreApplication::processEvents();
  EXPECT_EQ(right->geometry().left(), ownPlace());
}
