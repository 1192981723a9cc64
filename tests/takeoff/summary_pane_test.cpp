#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "SheetTest.h"
#include "takeoff/SheetWindow.h"
#include "takeoff/SummaryPane.h"

// The summary for pricing beside the sheet: its groups as the lines change,
// copied as cells, and its brackets set in their dialog, undone, and kept
// with the list.
namespace {

using tarvalin::SheetWindow;

class SummaryPaneTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    table = sheet.findChild<QTableView*>("SummaryTable");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
  }
  void AddPipe(const char* diameter, const char* thickness) {
    sheet.AddLine(
        {{"kind", "管道"}, {"diameter", diameter}, {"length", "10"}, {"thickness", thickness}});
  }
  // Each row as its cells joined by spaces.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const QAbstractItemModel* groups = table->model();
    for (int r = 0; r < groups->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < groups->columnCount(); ++c)
        cells << groups->index(r, c).data().toString();
      rows.push_back(cells.join(' ').toStdString());
    }
    return rows;
  }
  // Opens the brackets dialog by its button, types the pipe's diameter
  // bounds and presses Enter once per text, the last one accepted.
  void SetPipeBrackets(const std::vector<QString>& typed) {
    prompts.answerDialog = [typed](QDialog& shown) {
      auto* dialog = dynamic_cast<tarvalin::BracketsDialog*>(&shown);
      EXPECT_NE(dialog, nullptr);
      if (dialog == nullptr) return 0;
      dialog->show();
      auto* field = dialog->findChild<QLineEdit*>("pipe_d");
      EXPECT_NE(field, nullptr);
      if (field == nullptr) return 0;
      for (const QString& text : typed) {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
      }
      if (dialog->isVisible()) dialog->reject();
      return dialog->result();
    };
    QTest::mouseClick(sheet.findChild<QPushButton*>("EditBrackets"), Qt::LeftButton);
    prompts.answerDialog = nullptr;
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
  QTableView* table = nullptr;
};

TEST_F(SummaryPaneTest, GroupsFollowTheLinesAndCopyAsCells) {
  AddPipe("100", "50");
  AddPipe("57", "50");
  AddPipe("100", "50");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"管道 2000 57 50 1 10.00  1.79 5.35 0.18",
                                              "管道 2000 100 50 2 20.00  6.28 13.4 0.5"}));
  sheet.Model()->UndoStack()->undo();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"管道 2000 57 50 1 10.00  1.79 5.35 0.18",
                                              "管道 2000 100 50 1 10.00  3.14 6.7 0.25"}));

  // Behind the 清单's tab it waits, and shows the change once in front.
  sheet.findChild<QDockWidget*>("BillPane")->raise();
  QCoreApplication::processEvents();
  AddPipe("219", "60");
  EXPECT_EQ(Rows().size(), 2u);
  sheet.findChild<QDockWidget*>("SummaryPane")->raise();
  QCoreApplication::processEvents();
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows()[2], "管道 2000 219 60 1 10.00  6.88 11.1 0.55");
  sheet.Model()->UndoStack()->undo();

  QTest::mouseClick(sheet.findChild<QPushButton*>("CopySummary"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "类型\t定额版本\t直径(mm)\t绝热层厚度(mm)\t行数\t长度(m)\t数量(个)\t防腐面积(m2)\t"
            "绝热外表面积(m2)\t绝热体积(m3)\n"
            "管道\t2000\t57\t50\t1\t10.00\t\t1.79\t5.35\t0.18\n"
            "管道\t2000\t100\t50\t1\t10.00\t\t3.14\t6.7\t0.25\n");
}

TEST_F(SummaryPaneTest, BracketsAreSetInTheirDialogUndoneAndSavedWithTheList) {
  AddPipe("100", "50");
  AddPipe("57", "50");
  sheet.Model()->UndoStack()->setClean();
  // A bound that is not a number is refused and the dialog stays open.
  SetPipeBrackets({"57 x", "57"});
  EXPECT_EQ(prompts.said,
            (std::vector<std::string>{"dialog: 汇总分档",
                                      "refused: 管道的直径上限须为正数，以空格分隔：“57 x”"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"管道 2000 ≤57 50 1 10.00  1.79 5.35 0.18",
                                              "管道 2000 >57 50 1 10.00  3.14 6.7 0.25"}));
  EXPECT_TRUE(sheet.IsModified());

  sheet.Model()->UndoStack()->undo();
  EXPECT_EQ(Rows()[0], "管道 2000 57 50 1 10.00  1.79 5.35 0.18");
  sheet.Model()->UndoStack()->redo();

  prompts.savePath = dir.filePath("list.csv");
  ASSERT_TRUE(sheet.Save());
  const std::string saved = ReadFile(prompts.savePath).toStdString();
  EXPECT_NE(saved.find(",汇总分档,"), std::string::npos) << saved;
  EXPECT_NE(saved.find(",pipe d 57,"), std::string::npos) << saved;
  const linelist::Document read = linelist::Document::Read(prompts.savePath.toStdString(), '.');
  EXPECT_EQ(read.Brackets(), sheet.Document().Brackets());
}

}  // namespace
