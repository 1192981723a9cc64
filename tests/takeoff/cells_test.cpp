#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <string>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

namespace {

using tarvalin::SheetWindow;

// Three pipes of a list with five input columns (kind, line, diameter,
// length, thickness), then the results, worked on with a user's keys.
class CellsTest : public testing::Test {
 public:
  static constexpr const char* kStart = "pipe,P-1,100,10,50|pipe,P-2,100,20,50|pipe,P-3,100,30,50";

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString path =
        WriteFile(dir, "list.csv",
                  "kind,line,diameter,length,thickness\r\n"
                  "pipe,P-1,100,10,50\r\npipe,P-2,100,20,50\r\npipe,P-3,100,30,50\r\n");
    ASSERT_TRUE(sheet.OpenFile(path));
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    ASSERT_EQ(sheet.Model()->ResultColumn(0), 5);
  }
  // The input cells, a line's cells by commas and lines by bars.
  std::string Grid() const {
    const linelist::Document& doc = sheet.Document();
    std::string grid;
    for (std::size_t row = 0; row < doc.RowCount(); ++row) {
      if (row > 0) grid += '|';
      for (std::size_t column = 0; column < doc.ColumnCount(); ++column) {
        grid += (column > 0 ? "," : "") + std::string(doc.Field(row, column));
      }
    }
    return grid;
  }
  void Select(int top, int left, int bottom, int right) {
    tarvalin::SheetView* view = sheet.View();
    view->setCurrentIndex(sheet.Model()->index(top, left));
    view->selectionModel()->select(
        QItemSelection(sheet.Model()->index(top, left), sheet.Model()->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
    view->setFocus();
  }
  void Press(const char* keys) {
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
  }
  QUndoStack* Undo() { return sheet.Model()->UndoStack(); }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
};

TEST_F(CellsTest, TypingOverAKindReplacesIt) {
  Select(1, 0, 1, 0);
  for (QChar c : QString("valve")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(sheet.Document().Field(1, 0), "valve");
}

TEST_F(CellsTest, OneCellCopiesAsItsTextAndCutClearsInOneStep) {
  Select(1, 1, 1, 1);
  Press("Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), "P-2");
  Select(1, 8, 1, 8);  // the anticorrosion area
  Press("Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), "6.28");
  // A block keeps its columns' captions, so it pastes back where it belongs.
  Select(0, 1, 1, 2);
  Press("Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), "管线号/位号\t直径(mm)\nP-1\t100\nP-2\t100\n");

  Select(1, 2, 2, 3);
  Press("Ctrl+X");
  EXPECT_EQ(QApplication::clipboard()->text(),
            "直径(mm)\t长度（管道 m／设备 mm）\n100\t20\n100\t30\n");
  EXPECT_EQ(Grid(), "pipe,P-1,100,10,50|pipe,P-2,,,50|pipe,P-3,,,50");
  Press("Ctrl+Z");
  EXPECT_EQ(Grid(), kStart);
}

// Ctrl+V on a selection, as a spreadsheet pastes; each paste is one undo step.
TEST_F(CellsTest, PasteFillsTheSelectionCellByCell) {
  const struct {
    const char* name;
    int top, left, bottom, right;
    const char* clipboard;
    const char* after;
  } cases[] = {
      {"one value fills every selected cell", 0, 3, 2, 4, "5",
       "pipe,P-1,100,5,5|pipe,P-2,100,5,5|pipe,P-3,100,5,5"},
      {"a block goes from the current cell", 1, 2, 1, 2, "200\t7\r\n300\t8\r\n",
       "pipe,P-1,100,10,50|pipe,P-2,200,7,50|pipe,P-3,300,8,50"},
      {"a block repeats over a selection holding it whole times", 0, 2, 1, 3, "150\t15\n",
       "pipe,P-1,150,15,50|pipe,P-2,150,15,50|pipe,P-3,100,30,50"},
      {"a block goes once over a selection that does not", 0, 3, 2, 3, "1\n2\n",
       "pipe,P-1,100,1,50|pipe,P-2,100,2,50|pipe,P-3,100,30,50"},
      {"a block past the last line adds lines", 2, 1, 2, 1, "P-3a\nP-4\nP-5\n",
       "pipe,P-1,100,10,50|pipe,P-2,100,20,50|pipe,P-3a,100,30,50|,P-4,,,|,P-5,,,"},
      {"the sheet's own header is left out", 0, 3, 0, 3, "length\tthickness\n11\t60\n",
       "pipe,P-1,100,11,60|pipe,P-2,100,20,50|pipe,P-3,100,30,50"},
      {"a short record leaves the cells it does not reach", 0, 2, 0, 2, "1\t2\n3\n",
       "pipe,P-1,1,2,50|pipe,P-2,3,20,50|pipe,P-3,100,30,50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.top, c.left, c.bottom, c.right);
    QApplication::clipboard()->setText(c.clipboard);
    const int steps = Undo()->index();
    Press("Ctrl+V");
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(Undo()->index(), steps + 1);
    Press("Ctrl+Z");
    EXPECT_EQ(Grid(), kStart);
    EXPECT_TRUE(prompts.said.empty());
  }
}

TEST_F(CellsTest, ABlockThatWouldReachTheResultsIsRefusedWhole) {
  Select(2, 3, 2, 3);
  QApplication::clipboard()->setText("1\t2\t3\n4\t5\t6\n");
  Press("Ctrl+V");
  EXPECT_EQ(Grid(), kStart);
  EXPECT_EQ(Undo()->count(), 0);
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0],
            "refused: 无法粘贴：粘贴的 3 列从“长度（管道 m／设备 "
            "mm）”起会落到计算结果的列上，结果列不能填写");
}

TEST_F(CellsTest, PasteAsNewLinesKeepsTheLinesThere) {
  Select(0, 1, 0, 1);
  QApplication::clipboard()->setText("line\tlength\nP-9\t5\n");
  Press("Ctrl+Shift+V");
  EXPECT_EQ(Grid(), "pipe,P-1,100,10,50|,P-9,,5,|pipe,P-2,100,20,50|pipe,P-3,100,30,50");
  Press("Ctrl+Z");
  EXPECT_EQ(Grid(), kStart);
}

TEST_F(CellsTest, FillDownCopiesTheTopCellOrTheOneAbove) {
  Select(0, 2, 2, 3);
  sheet.Model()->setData(sheet.Model()->index(0, 2), "150");
  Select(0, 2, 2, 3);
  Press("Ctrl+D");
  EXPECT_EQ(Grid(), "pipe,P-1,150,10,50|pipe,P-2,150,10,50|pipe,P-3,150,10,50");
  Press("Ctrl+Z");
  EXPECT_EQ(Grid(), "pipe,P-1,150,10,50|pipe,P-2,100,20,50|pipe,P-3,100,30,50");
  // Alone on its line, the selection takes the line above.
  Select(2, 3, 2, 4);
  sheet.Model()->setData(sheet.Model()->index(1, 4), "60");
  Press("Ctrl+D");
  EXPECT_EQ(Grid(), "pipe,P-1,150,10,50|pipe,P-2,100,20,60|pipe,P-3,100,20,60");
}

// The totals' figures copy as numbers, by keys or by the table's menu.
TEST_F(CellsTest, ATotalCopiesAsItsFigure) {
  auto* totals = sheet.findChild<QTableWidget*>("Totals");
  ASSERT_NE(totals, nullptr);
  ASSERT_EQ(totals->rowCount(), 1);
  const QRect cell = totals->visualRect(totals->model()->index(0, 2));
  QTest::mouseClick(totals->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(totals->hasFocus());
  Press("Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), "18.84");  // 3.14 + 6.28 + 9.42

  totals->setCurrentCell(0, 4, QItemSelectionModel::ClearAndSelect);
  QAction* copy = nullptr;
  for (QAction* action : totals->actions()) {
    if (action->text().startsWith("复制")) copy = action;
  }
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), totals->item(0, 4)->text());
  EXPECT_FALSE(totals->item(0, 4)->text().isEmpty());
  // A row of figures goes as cells a spreadsheet takes.
  totals->selectRow(0);
  copy->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().count('\t'), totals->columnCount() - 1);
}

TEST_F(CellsTest, FindAndReplaceGoThroughTheCellsAndReplaceAllIsOneStep) {
  Select(0, 0, 0, 0);
  Press("Ctrl+F");
  auto* dialog = sheet.findChild<QDialog*>("FindDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  auto* find = dialog->findChild<QLineEdit*>("FindText");
  auto* replace = dialog->findChild<QLineEdit*>("ReplaceText");
  EXPECT_TRUE(QTest::qWaitFor([&] { return find->hasFocus(); }, 1000));
  const auto click = [&](const char* name) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton);
  };
  QTest::keyClicks(find, "p-2");
  click("FindNextButton");
  EXPECT_EQ(sheet.View()->currentIndex(), sheet.Model()->index(1, 1));
  auto* matchCase = dialog->findChild<QCheckBox*>("MatchCase");
  QTest::keyClick(matchCase, Qt::Key_Space);
  ASSERT_TRUE(matchCase->isChecked());
  click("FindNextButton");
  EXPECT_EQ(dialog->findChild<QLabel*>("FindStatus")->text(), "找不到“p-2”");
  QTest::keyClick(matchCase, Qt::Key_Space);

  QTest::keyClicks(replace, "P-20");
  click("ReplaceButton");
  EXPECT_EQ(Grid(), "pipe,P-1,100,10,50|pipe,P-20,100,20,50|pipe,P-3,100,30,50");
  // From the last cell the search goes round to the first line.
  find->clear();
  QTest::keyClicks(find, "Pipe");
  Select(2, 8, 2, 8);
  click("FindNextButton");
  EXPECT_EQ(sheet.View()->currentIndex(), sheet.Model()->index(0, 0));

  replace->clear();
  QTest::keyClicks(replace, "valve");
  const int steps = Undo()->count();
  click("ReplaceAllButton");
  EXPECT_EQ(Grid(), "valve,P-1,100,10,50|valve,P-20,100,20,50|valve,P-3,100,30,50");
  EXPECT_EQ(dialog->findChild<QLabel*>("FindStatus")->text(), "已替换 3 个单元格");
  EXPECT_EQ(Undo()->count(), steps + 1);
  Undo()->undo();
  EXPECT_EQ(Grid(), "pipe,P-1,100,10,50|pipe,P-20,100,20,50|pipe,P-3,100,30,50");

  // A result is found but never replaced.
  find->clear();
  QTest::keyClicks(find, "9.42");
  click("FindNextButton");
  EXPECT_EQ(sheet.View()->currentIndex(), sheet.Model()->index(2, 8));
  click("ReplaceAllButton");
  click("ReplaceButton");
  EXPECT_EQ(Undo()->count(), steps + 1);
  EXPECT_TRUE(prompts.said.empty());
}

TEST_F(CellsTest, SortingByAColumnComparesNumbersAndIsOneStep) {
  sheet.Model()->setData(sheet.Model()->index(2, 3), "5");
  const QString totals = sheet.findChild<QTableWidget*>("Totals")->item(0, 2)->text();
  Select(0, 1, 0, 1);
  // The length header's own menu.
  QHeaderView* header = sheet.View()->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(3) + 5, header->height() / 2);
  QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
  QApplication::sendEvent(header->viewport(), &menuAsked);
  QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "按“长度（管道 m／设备 mm）”升序排序");
  menu->actions()[0]->trigger();
  menu->close();
  EXPECT_EQ(Grid(), "pipe,P-3,100,5,50|pipe,P-1,100,10,50|pipe,P-2,100,20,50");
  // The current cell goes with its line; the totals stay as they were.
  EXPECT_EQ(sheet.View()->currentIndex(), sheet.Model()->index(1, 1));
  EXPECT_EQ(sheet.findChild<QTableWidget*>("Totals")->item(0, 2)->text(), totals);

  // By the current column from the menu, here the names, descending.
  sheet.findChild<QAction*>("SortDescendingAction")->trigger();
  EXPECT_EQ(Grid(), "pipe,P-3,100,5,50|pipe,P-2,100,20,50|pipe,P-1,100,10,50");
  Press("Ctrl+Z");
  Press("Ctrl+Z");
  EXPECT_EQ(Grid(), "pipe,P-1,100,10,50|pipe,P-2,100,20,50|pipe,P-3,100,5,50");

  // A frozen result's header, which lies over the sheet's, sorts too.
  auto* band = sheet.View()->findChild<QTableView*>("FrozenRight");
  const int volume = sheet.Model()->ResultColumn(5);
  ASSERT_TRUE(band->isVisible());
  ASSERT_FALSE(band->isColumnHidden(volume));
  QHeaderView* frozen = band->horizontalHeader();
  const QPoint on(frozen->sectionViewportPosition(volume) + 5, frozen->height() / 2);
  QContextMenuEvent asked(QContextMenuEvent::Mouse, on, frozen->viewport()->mapToGlobal(on));
  QApplication::sendEvent(frozen->viewport(), &asked);
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions()[1]->text(), "按“绝热体积(m3)”降序排序");
  menu->actions()[1]->trigger();
  menu->close();
  EXPECT_EQ(Grid(), "pipe,P-2,100,20,50|pipe,P-1,100,10,50|pipe,P-3,100,5,50");

  // DN sizes sort by the outer diameters they stand for (DN100 = 108 mm,
  // DN50 = 57 mm), among the figures typed.
  sheet.Model()->setData(sheet.Model()->index(0, 2), "DN100");
  sheet.Model()->setData(sheet.Model()->index(1, 2), "DN50");
  sheet.Model()->setData(sheet.Model()->index(2, 2), "60");
  sheet.Model()->SortLines(2, false);
  EXPECT_EQ(Grid(), "pipe,P-1,DN50,10,50|pipe,P-3,60,5,50|pipe,P-2,DN100,20,50");
}

}  // namespace
