#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SheetTest.h"
#include "takeoff/FindDialog.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

// A command over many cells tells the sheet, the totals and the 汇总 once,
// and what they show stays that of the list read afresh, through undo and
// redo.
namespace {

using linelist::Column;
using tarvalin::SheetModel;
using tarvalin::SheetWindow;

class UpdatesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QByteArray list = "kind,line,diameter,length,thickness,edition\r\n";
    const char* sizes[] = {"DN50", "DN80", "DN100", "57", "108", "DN150"};
    const char* thicknesses[] = {"40", "50", "60"};
    for (int i = 0; i < 60; ++i) {
      list += QString("%1,P-%2,%3,%4,%5,%6\r\n")
                  .arg(i % 7 == 0 ? "vessel" : "pipe")
                  .arg(i)
                  .arg(i % 7 == 0 ? "1000" : sizes[i % 6])
                  .arg(i % 7 == 0 ? 3000 : i % 9 + 1)
                  .arg(thicknesses[i % 3])
                  .arg(i % 5 == 0 ? "2015" : "")
                  .toUtf8();
    }
    ASSERT_TRUE(sheet.OpenFile(WriteFile(dir, "list.csv", list)));
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    summary = sheet.findChild<QTableView*>("SummaryTable");
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->isVisible());
  }
  SheetModel* Model() const { return sheet.Model(); }
  int At(Column column) const { return sheet.Document().IndexOf(column); }
  void Select(int top, int left, int bottom, int right) {
    tarvalin::SheetView* view = sheet.View();
    view->setCurrentIndex(Model()->index(top, left));
    view->selectionModel()->select(
        QItemSelection(Model()->index(top, left), Model()->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
  }
  // The 汇总 pane's rows and the totals below the sheet, as shown.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    const QAbstractItemModel* groups = summary->model();
    for (int r = 0; r < groups->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < groups->columnCount(); ++c)
        cells << groups->index(r, c).data().toString();
      shown.push_back(cells.join(' ').toStdString());
    }
    const auto* totals = sheet.findChild<QTableWidget*>("Totals");
    for (int r = 0; r < totals->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < totals->columnCount(); ++c) cells << totals->item(r, c)->text();
      shown.push_back(cells.join(' ').toStdString());
    }
    return shown;
  }
  // What the pane and the totals show for the same list read from its file.
  std::vector<std::string> Afresh() {
    const QString path =
        WriteFile(dir, "fresh.csv", QByteArray::fromStdString(sheet.Document().CsvText()));
    SheetWindow fresh;
    fresh.show();
    EXPECT_TRUE(fresh.OpenFile(path));
    const auto* table = fresh.findChild<QTableView*>("SummaryTable");
    std::vector<std::string> shown;
    for (int r = 0; r < table->model()->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->model()->columnCount(); ++c) {
        cells << table->model()->index(r, c).data().toString();
      }
      shown.push_back(cells.join(' ').toStdString());
    }
    const auto* totals = fresh.findChild<QTableWidget*>("Totals");
    for (int r = 0; r < totals->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < totals->columnCount(); ++c) cells << totals->item(r, c)->text();
      shown.push_back(cells.join(' ').toStdString());
    }
    return shown;
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
  QTableView* summary = nullptr;
};

TEST_F(UpdatesTest, ACommandOverManyCellsIsToldOnceAndSoAreItsUndoAndRedo) {
  auto* finder = sheet.findChild<tarvalin::FindDialog*>("FindDialog");
  ASSERT_NE(finder, nullptr);
  const int last = Model()->rowCount() - 1;
  const struct {
    const char* name;
    std::function<void()> command;
  } commands[] = {
      {"Delete over a column",
       [&] {
         Select(0, At(Column::Diameter), last, At(Column::Diameter));
         sheet.View()->ClearSelectedCells();
       }},
      {"one value pasted over every cell",
       [&] {
         sheet.View()->selectAll();
         sheet.View()->PasteOnto("DN80");
       }},
      {"cut",
       [&] {
         Select(3, At(Column::Thickness), last - 3, At(Column::Length));
         sheet.View()->Cut();
       }},
      {"fill down",
       [&] {
         Select(1, At(Column::Diameter), last, At(Column::Thickness));
         sheet.View()->FillDown();
       }},
      {"replace all",
       [&] {
         finder->findChild<QLineEdit*>("FindText")->setText("DN");
         finder->findChild<QLineEdit*>("ReplaceText")->setText("");
         ASSERT_GT(finder->ReplaceAll(), 10);
       }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Shown();
    QSignalSpy cells(Model(), &SheetModel::dataChanged);
    QSignalSpy totals(Model(), &SheetModel::TotalsChanged);
    QSignalSpy properties(Model(), &SheetModel::PropertiesChanged);
    const auto toldOnce = [&](const char* step) {
      SCOPED_TRACE(step);
      EXPECT_EQ(cells.count(), 1);
      EXPECT_EQ(totals.count(), 1);
      EXPECT_EQ(properties.count(), 0);
      cells.clear();
      totals.clear();
      properties.clear();
    };
    c.command();
    toldOnce("done");
    const std::vector<std::string> after = Shown();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Afresh());
    Model()->UndoStack()->undo();
    toldOnce("undone");
    EXPECT_EQ(Shown(), before);
    Model()->UndoStack()->redo();
    toldOnce("redone");
    EXPECT_EQ(Shown(), after);
    Model()->UndoStack()->undo();  // the next command starts from the list read
  }
}

// Random cells set, lines added and removed, the brackets and defaults
// changed, undone and redone: the 汇总 and the totals never drift from those
// of the list read afresh.
TEST_F(UpdatesTest, TheSummaryAndTotalsStayThoseOfTheListReadAfresh) {
  std::mt19937 random(3);
  const auto number = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  const std::vector<QString> texts[] = {{"pipe", "vessel", "dome", "x", ""},
                                        {"DN50", "DN65", "89", "108", "abc", ""},
                                        {"40", "50", "55", ""},
                                        {"", "2015", "2000"}};
  const Column columns[] = {Column::Kind, Column::Diameter, Column::Thickness, Column::Edition};
  for (int step = 0; step < 60; ++step) {
    const int rows = Model()->rowCount();
    switch (number(8)) {
      case 0:
        Model()->UndoStack()->undo();
        break;
      case 1:
        Model()->UndoStack()->redo();
        break;
      case 2:
        Model()->RemoveLines(number(rows - 2), 2);
        break;
      case 3:
        Model()->DuplicateLines(number(rows - 3), 3);
        break;
      case 4: {
        const auto brackets = linelist::ReadBrackets(number(2) ? "pipe d 60 100" : "", '.');
        Model()->SetBrackets(*brackets);
        break;
      }
      case 5:
        Model()->SetPipeSeries(number(2) ? "iso" : "metric");
        break;
      default: {
        const int c = number(4);
        const int top = number(rows);
        Select(top, At(columns[c]), std::min(rows - 1, top + number(20)), At(columns[c]));
        sheet.View()->PasteOnto(
            texts[c][static_cast<std::size_t>(number(static_cast<int>(texts[c].size())))]);
      }
    }
    if (step % 10 == 9) {
      SCOPED_TRACE("after step " + std::to_string(step));
      EXPECT_EQ(Shown(), Afresh());
    }
  }
}

}  // namespace

// The cover's words change as one undo step, are saved with the list and
// read back from it.
TEST_F(UpdatesTest, TheCoverIsOneUndoStepSavedWithTheList) {
  QUndoStack* undo = Model()->UndoStack();
  const int before = undo->count();
  Model()->SetCover({"华东设计院", "张三", "李四", "2026-12-20", "依据 2000 年版定额\n图纸 PL-01"});
  EXPECT_EQ(undo->count(), before + 1);
  EXPECT_EQ(undo->undoText().toStdString(), "封面与编制说明");
  EXPECT_EQ(sheet.Document().PropertyText(linelist::Property::PreparedBy), "张三");
  undo->undo();
  for (const auto p : {linelist::Property::Organisation, linelist::Property::PreparedBy,
                       linelist::Property::CheckedBy, linelist::Property::SheetDate,
                       linelist::Property::SheetNotes}) {
    EXPECT_EQ(sheet.Document().PropertyText(p), "");
  }
  undo->redo();
  ASSERT_TRUE(sheet.Save());
  const linelist::Document back =
      linelist::Document::Read(dir.filePath("list.csv").toStdString(), '.');
  EXPECT_EQ(back.PropertyText(linelist::Property::Organisation), "华东设计院");
  EXPECT_EQ(back.PropertyText(linelist::Property::CheckedBy), "李四");
  EXPECT_EQ(back.PropertyText(linelist::Property::SheetDate), "2026-12-20");
  EXPECT_EQ(back.PropertyText(linelist::Property::SheetNotes), "依据 2000 年版定额\n图纸 PL-01");
}
