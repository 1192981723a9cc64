#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QTest>
#include <QUndoStack>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"
#include "ui/Settings.h"

namespace {

using linelist::Column;
using tarvalin::SheetWindow;

// No window's placement or docks kept from another test.
void Forget() {
  tarvalin::Settings settings;
  for (const char* key : {"pos", "size", "maximized", "docks"}) {
    settings.setValue(QString("takeoff/window/") + key, QVariant());
  }
}

// A new list, as one is typed: its columns as wide as an empty list has them.
class SheetLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    Forget();
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    for (const char* line : {"P-1", "P-2", "P-3"}) {
      sheet.AddLine({{"kind", "管道"},
                     {"line", line},
                     {"diameter", "100"},
                     {"length", "10"},
                     {"thickness", "50"}});
    }
  }
  void TearDown() override { Forget(); }
  tarvalin::SheetView* view() { return sheet.View(); }
  int At(Column column) { return sheet.Document().IndexOf(column); }
  int Note() { return sheet.Document().ColumnFor("notes"); }
  int Line() { return sheet.Document().ColumnFor("line"); }
  int Width(int column) { return view()->columnWidth(column); }
  // What Qt measures the column's cells to need, every line of it.
  int Needed(int column) { return view()->ContentWidth(column); }
  void TypeInto(int row, int column, const QString& text) {
    view()->setCurrentIndex(sheet.Model()->index(row, column));
    view()->setFocus();
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, view()) << "typing did not start an edit";
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  int ErrorColumn() { return sheet.Model()->ErrorColumn(); }

  RecordingQuestions prompts;
  SheetWindow sheet;
};

// What is typed or pasted is shown whole, grey hints included, without
// reopening the file.
TEST_F(SheetLayoutTest, ColumnsWidenForWhatIsTypedOrPasted) {
  // The line's error reads in its cell, as far as a glance goes.
  const int before = view()->columnWidth(ErrorColumn());
  TypeInto(2, At(Column::Diameter), "abc");
  const QString error = sheet.Model()->index(2, ErrorColumn()).data().toString();
  ASSERT_FALSE(error.isEmpty());
  EXPECT_GT(view()->columnWidth(ErrorColumn()), before);
  EXPECT_GE(
      view()->columnWidth(ErrorColumn()),
      std::min(view()->ContentWidth(ErrorColumn()), 20 * view()->fontMetrics().averageCharWidth()));
  const struct {
    const char* name;
    int column;
    const char* text;
    bool paste;
  } cases[] = {
      {"a DN size and its outer diameter", At(Column::Diameter), "DN50", false},
      {"nozzles", At(Column::Nozzles), "500x200;100x150;80x120", false},
      {"a long line number", Line(), "DA-1201-300-A1B2-H50", false},
      {"a pasted tracing diameter", At(Column::TracingDiameter), "25+32+40+50+65+80+100", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Width(c.column);
    if (c.paste) {
      view()->setCurrentIndex(sheet.Model()->index(1, c.column));
      view()->PasteOnto(QString(c.text) + "\n" + c.text);
    } else {
      TypeInto(1, c.column, c.text);
    }
    EXPECT_GT(Width(c.column), before);
    EXPECT_GE(Width(c.column), Needed(c.column));
  }
  EXPECT_EQ(sheet.Model()
                ->index(1, At(Column::Diameter))
                .data(tarvalin::SheetModel::kHintRole)
                .toString(),
            "57 mm");
}

// A column grows once for each growth of its cells: it never narrows of
// itself, and a width the user gave it stays until a cell needs more still.
TEST_F(SheetLayoutTest, AColumnNeverNarrowsAndTheUsersWidthStandsUntilItsCellsGrow) {
  TypeInto(0, At(Column::Nozzles), "500x200;100x150");
  const int grown = Width(At(Column::Nozzles));
  TypeInto(0, At(Column::Nozzles), "1x1");
  EXPECT_EQ(Width(At(Column::Nozzles)), grown);

  const int nozzles = At(Column::Nozzles);
  view()->horizontalHeader()->resizeSection(nozzles, 40);
  TypeInto(1, At(Column::Nozzles), "500x200;100x150");
  EXPECT_EQ(Width(At(Column::Nozzles)), 40);
  TypeInto(2, At(Column::Nozzles), "500x200;100x150;80x120");
  EXPECT_GE(Width(At(Column::Nozzles)), Needed(At(Column::Nozzles)));
  EXPECT_GT(Width(At(Column::Nozzles)), grown);

  view()->horizontalHeader()->resizeSection(nozzles, 40);
  sheet.Model()->UndoStack()->undo();
  sheet.Model()->UndoStack()->redo();
  EXPECT_EQ(Width(At(Column::Nozzles)), 40);
}

// A long note widens its column only so far: the other columns stay in view.
TEST_F(SheetLayoutTest, ALongNoteWidensItsColumnOnlySoFar) {
  const int before = Width(Note());
  view()->setCurrentIndex(sheet.Model()->index(0, Note()));
  view()->PasteOnto(QString(300, 'x'));
  EXPECT_GT(Width(Note()), before);
  EXPECT_LT(Width(Note()), 60 * view()->fontMetrics().averageCharWidth());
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
