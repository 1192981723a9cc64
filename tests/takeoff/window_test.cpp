#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <algorithm>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;
using tarvalin::SheetWindow;

class SheetWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  }
  tarvalin::SheetModel* model() { return sheet.Model(); }
  tarvalin::SheetView* view() { return sheet.View(); }
  const linelist::Document& doc() { return sheet.Document(); }
  // Every figure of the totals, and what is said below them.
  QString Totals() {
    QStringList said;
    auto* totals = sheet.findChild<QTableWidget*>("Totals");
    for (int row = 0; row < totals->rowCount(); ++row) {
      for (int column = 0; column < totals->columnCount(); ++column) {
        said << totals->item(row, column)->text();
      }
    }
    return said.join(' ') + " | " + sheet.findChild<QLabel*>("TotalsNote")->text();
  }
  void AddPipe(const std::string& line, const std::string& length) {
    sheet.AddLine({{"kind", "管道"},
                   {"line", line},
                   {"diameter", "100"},
                   {"length", length},
                   {"thickness", "50"}});
  }
  // Types into a cell as a user would: select it, type, press a key.
  void TypeInto(int row, int column, const QString& text, Qt::Key then) {
    view()->setCurrentIndex(model()->index(row, column));
    view()->setFocus();
    // Each key goes where the user's keys go: the first starts an edit.
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, view()) << "typing did not start an edit";
    QTest::keyClick(editor, then);
    // The delegate commits an Enter once control is back in the event loop.
    QCoreApplication::processEvents();
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
};

TEST_F(SheetWindowTest, TypingInACellRecomputesItsRowAndTheTotals) {
  AddPipe("P-1", "10");
  AddPipe("P-2", "10");
  const int length = doc().IndexOf(Column::Length);
  const int area = model()->ResultColumn(3);
  EXPECT_TRUE(Totals().contains("6.28"));

  TypeInto(0, length, "20", Qt::Key_Return);
  EXPECT_EQ(model()->index(0, area).data().toString(), "6.28");
  EXPECT_EQ(model()->index(0, model()->ResultColumn(5)).data().toString(), "0.49");
  EXPECT_TRUE(Totals().contains("9.42")) << Totals().toStdString();
  // Enter moved down, as in a spreadsheet; Tab moves right.
  EXPECT_EQ(view()->currentIndex(), model()->index(1, length));
  TypeInto(1, length, "30", Qt::Key_Tab);
  EXPECT_EQ(view()->currentIndex().column(), length + 1);
  EXPECT_TRUE(Totals().contains("15.7")) << Totals().toStdString();

  // A bad number marks its row, and the totals leave the line out.
  TypeInto(1, length, "1..0", Qt::Key_Return);
  EXPECT_EQ(model()->index(1, model()->ResultColumn(6)).data().toString(),
            "长度（管道 m／设备 mm）：“1..0”不是有效的数字");
  EXPECT_TRUE(Totals().contains("6.28"));
  EXPECT_TRUE(Totals().contains("1 行有错误"));

  // Ctrl+Z takes the edits back one by one.
  view()->setFocus();
  QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc().Field(1, length), "30");
  QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&sheet, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc().Field(0, length), "10");
  EXPECT_TRUE(Totals().contains("6.28"));
  QTest::keyClick(&sheet, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(doc().Field(0, length), "20");
}

TEST_F(SheetWindowTest, TheKindIsChosenFromEveryKindTheListsKnow) {
  AddPipe("P-1", "10");
  view()->edit(model()->index(0, doc().IndexOf(Column::Kind)));
  auto* box = view()->findChild<QComboBox*>("KindBox");
  ASSERT_NE(box, nullptr);
  QStringList kinds;
  for (int i = 0; i < box->count(); ++i) kinds << box->itemText(i);
  EXPECT_EQ(kinds,
            QStringList({"管道", "设备", "阀门", "法兰", "弯头", "拱顶", "法兰翻边", "风管"}));
  box->setCurrentText("拱顶");
  QTest::keyClick(box, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc().Field(0, doc().IndexOf(Column::Kind)), "拱顶");
  // A pipe turned into a dome keeps its diameter and length, which a dome
  // does not read: the line says so.
  EXPECT_EQ(linelist::ErrorText(doc().ResultsOf(0)),
            "diameter: '100' given, but a dome has no diameter");
}

TEST_F(SheetWindowTest, PastesTabSeparatedBlocksAsRowsAndCopiesWithAHeader) {
  AddPipe("P-1", "10");
  view()->setCurrentIndex(model()->index(0, 0));
  // From a spreadsheet with its own column order and a caption for a header.
  QApplication::clipboard()->setText(
      "line\t管道直径(mm)\tkind\tthickness\tlength\tnotes\r\n"
      "P-7\t200\tpipe\t50\t10\t\"two\nlines\"\r\n"
      "V-2\t1000\t设备\t50\t3000\t\r\n");
  view()->setFocus();
  QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(doc().RowCount(), 3u);
  EXPECT_EQ(doc().Field(1, doc().IndexOf(Column::Diameter)), "200");
  EXPECT_EQ(doc().Field(2, doc().IndexOf(Column::Kind)), "设备");
  EXPECT_EQ(doc().ResultsOf(1).anticorrosionArea, "6.28");
  EXPECT_EQ(doc().ResultsOf(2).anticorrosionArea, "10.68");

  // A block copied from the sheet's own header row names its columns too.
  view()->setCurrentIndex(model()->index(2, 0));
  EXPECT_EQ(view()->PasteTsv("类型\t管线号/位号\t直径(mm)\t长度(m/mm)\t绝热层厚度(mm)\t备注\n"
                             "管道\tP-8\t100\t10\t50\t备用\n"),
            1);
  ASSERT_EQ(doc().RowCount(), 4u);
  EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), "类型");
  EXPECT_EQ(doc().Field(3, doc().IndexOf(Column::Kind)), "管道");
  EXPECT_EQ(doc().Field(3, 1), "P-8");
  EXPECT_EQ(doc().Field(3, doc().IndexOf(Column::Diameter)), "100");
  EXPECT_EQ(doc().ResultsOf(3).anticorrosionArea, "3.14");
  model()->UndoStack()->undo();
  ASSERT_EQ(doc().RowCount(), 3u);

  // Without a header the cells fill the columns from the current one on.
  view()->setCurrentIndex(model()->index(2, doc().IndexOf(Column::Kind)));
  EXPECT_EQ(view()->PasteTsv("pipe\tP-9\t100\t10\t50\n"), 1);
  EXPECT_EQ(doc().Field(3, doc().IndexOf(Column::Thickness)), "50");
  EXPECT_EQ(doc().ResultsOf(3).anticorrosionArea, "3.14");

  // One paste is one undo step.
  model()->UndoStack()->undo();
  model()->UndoStack()->undo();
  EXPECT_EQ(doc().RowCount(), 1u);
  model()->UndoStack()->redo();

  // A selection copies out with its columns' Chinese captions.
  const int line = 1;
  const int area = model()->ResultColumn(3);
  view()->selectionModel()->select(QItemSelection(model()->index(1, line), model()->index(2, line)),
                                   QItemSelectionModel::ClearAndSelect);
  view()->selectionModel()->select(QItemSelection(model()->index(1, area), model()->index(2, area)),
                                   QItemSelectionModel::Select);
  QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "管线号/位号\t防腐面积(m2)\nP-7\t6.28\nV-2\t10.68\n");
}

TEST_F(SheetWindowTest, SavesWholeKeepingPermissionsAndRefusesBadFilesUntouched) {
  AddPipe("P-1", "10");
  const QString path = WriteFile(dir, "list.csv", "kind,diameter,length,thickness\n");
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  const QFile::Permissions before = QFile::permissions(path);
  prompts.savePath = path;
  ASSERT_TRUE(sheet.Save());
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(QFile::permissions(path), before);
  EXPECT_EQ(ReadFile(path).toStdString(), doc().CsvText());
  EXPECT_TRUE(sheet.windowTitle().contains("list.csv"));

  AddPipe("P-2", "20");
  const QString bad =
      WriteFile(dir, "bad.csv", "kind,diameter,length,thickness\npipe,1,2,3\npipe,\"1\"x,2,3\n");
  EXPECT_FALSE(sheet.OpenFile(bad));
  ASSERT_EQ(prompts.said.size(), 2u);
  EXPECT_NE(prompts.said[1].find("第 3 行"), std::string::npos) << prompts.said[1];
  EXPECT_EQ(doc().RowCount(), 2u);
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_EQ(sheet.FilePath(), QFileInfo(path).absoluteFilePath());
}

// A file's name is shown as it is, whatever it holds: "%2" in it is no
// place for the line number.
TEST_F(SheetWindowTest, APercentSignInAFileNameIsShownAsItIs) {
  const QString bad =
      WriteFile(dir, "%2x%3.csv", "kind,diameter,length,thickness\npipe,1,2,3\npipe,\"1\"x,2,3\n");
  EXPECT_FALSE(sheet.OpenFile(bad));
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0].rfind("refused: 无法打开“%2x%3.csv”：第 3 行：", 0), 0u)
      << prompts.said[0];
  EXPECT_EQ(prompts.said[0].find("%", prompts.said[0].find("”")), std::string::npos)
      << prompts.said[0];

  const QString good = WriteFile(dir, "%1%2.csv", "kind,diameter,length,thickness\npipe,1,2,3\n");
  ASSERT_TRUE(sheet.OpenFile(good));
  EXPECT_EQ(sheet.windowTitle().toStdString(), "工程量清单 - %1%2.csv[*]");
}

TEST_F(SheetWindowTest, AListWithoutTheFittingsColumnsGetsThemByPasteOrMenu) {
  const QString older =
      WriteFile(dir, "older.csv", "kind,line,diameter,length,thickness\npipe,P-1,100,10,50\n");
  ASSERT_TRUE(sheet.OpenFile(older));
  const int kind = doc().IndexOf(Column::Kind);
  EXPECT_GE(view()->columnWidth(kind), view()->fontMetrics().horizontalAdvance("管道"));

  // A pasted header naming a known column the list lacks adds that column.
  view()->setCurrentIndex(model()->index(0, 0));
  EXPECT_EQ(view()->PasteTsv("类型\t备注\t直径(mm)\t绝热层厚度(mm)\t数量(个)\t定额版本\n"
                             "阀门\t新阀\t219\t60\t4\t2015\n"),
            1);
  ASSERT_GE(doc().IndexOf(Column::Count), 0);
  ASSERT_GE(doc().IndexOf(Column::Edition), 0);
  EXPECT_EQ(doc().Field(1, doc().IndexOf(Column::Count)), "4");
  const int notes = doc().ColumnFor("notes");
  ASSERT_GE(notes, 0);
  EXPECT_EQ(doc().Field(1, notes), "新阀");
  EXPECT_EQ(doc().ResultsOf(1).anticorrosionArea, "1.58");
  // One step takes back the line and its columns.
  model()->UndoStack()->undo();
  EXPECT_EQ(doc().RowCount(), 1u);
  EXPECT_EQ(doc().IndexOf(Column::Count), -1);
  EXPECT_EQ(doc().ColumnCount(), 5u);

  // The edit menu offers the missing columns by their captions.
  auto* menu = sheet.findChild<QMenu*>("AddColumnMenu");
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  QAction* angle = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->text() == "弯头角度(°)") angle = a;
  }
  ASSERT_NE(angle, nullptr);
  const QList<QAction*> offered = menu->actions();
  EXPECT_TRUE(
      std::any_of(offered.begin(), offered.end(), [](QAction* a) { return a->text() == "备注"; }));
  angle->trigger();
  EXPECT_GE(doc().IndexOf(Column::Angle), 0);
  EXPECT_TRUE(sheet.IsModified());
}

TEST_F(SheetWindowTest, TheListsDefaultsAreSetBesideItsNameAndRefusedWhenUnreadable) {
  auto* edition = sheet.findChild<QComboBox*>("DefaultEdition");
  auto* factor = sheet.findChild<QLineEdit*>("DefaultHeadFactor");
  ASSERT_TRUE(edition && factor);
  EXPECT_EQ(factor->placeholderText(), "1.6");

  factor->setFocus();
  QTest::keyClicks(factor, "abc");
  QTest::keyClick(factor, Qt::Key_Return);
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0], "refused: 默认封头系数须为正数：“abc”不是有效的数字");
  EXPECT_EQ(factor->text(), "");
  EXPECT_FALSE(sheet.IsModified());

  QTest::keyClicks(factor, "1.5");
  QTest::keyClick(factor, Qt::Key_Return);
  edition->setFocus();
  QTest::keyClick(edition, Qt::Key_Down);  // 2015
  EXPECT_EQ(doc().Defaults(), (linelist::Rule{quantities::Edition::E2015, 1.5L}));
  EXPECT_TRUE(sheet.IsModified());

  // Undone one step at a time, the fields follow.
  model()->UndoStack()->undo();
  EXPECT_EQ(edition->currentText(), "2000");
  model()->UndoStack()->undo();
  EXPECT_EQ(factor->text(), "");
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(prompts.said.size(), 1u);
}

// A page's line keeps the page's results in a list whose defaults differ.
TEST_F(SheetWindowTest, APagesLineNamesThePagesRuleWhereTheListsDiffers) {
  model()->SetDefaults("2015", "1.5");
  sheet.AddLine({{"kind", "设备"}, {"diameter", "1000"}, {"length", "3000"}, {"thickness", "50"}});
  sheet.AddLine({{"kind", "管道"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}});
  EXPECT_EQ(doc().ResultsOf(0).insulationSurface, "12.03");
  EXPECT_EQ(doc().Field(0, doc().IndexOf(Column::HeadFactor)), "1.6");
  EXPECT_EQ(doc().ResultsOf(1).insulationSurface, "6.7");
  EXPECT_EQ(doc().Field(1, doc().IndexOf(Column::HeadFactor)), "");
  model()->UndoStack()->undo();  // a page's line is one step
  EXPECT_EQ(doc().RowCount(), 1u);
}

}  // namespace

namespace {

// A block naming one column twice is refused whole; undo and autosave go on.
// A pasted block whose header names a list's property (its name, its
// defaults) pastes its lines and says that those cells, the list's and not a
// line's, were not pasted.
TEST_F(SheetWindowTest, APasteNamingAListPropertySaysItsCellsWereNotPasted) {
  EXPECT_EQ(
      view()->PasteTsv("类型\t直径(mm)\t长度(m/mm)\t绝热层厚度(mm)\tproject\tdefault_edition\n"
                       "管道\t100\t10\t50\t北区\t2015\n"),
      1);
  ASSERT_EQ(doc().RowCount(), 1u);
  EXPECT_EQ(doc().ResultsOf(0).anticorrosionArea, "3.14");
  EXPECT_EQ(doc().Project(), "");
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0],
            "refused: 表头中的“project”、“default_edition”是整个清单的属性，不属于某一行："
            "这些单元格未粘贴。清单的属性在表格上方设置。");

  prompts.said.clear();
  EXPECT_EQ(view()->PasteTsv("类型\t直径(mm)\t长度(m/mm)\t绝热层厚度(mm)\n管道\t100\t10\t50\n"), 1);
  EXPECT_TRUE(prompts.said.empty());
}

TEST_F(SheetWindowTest, APasteNamingAColumnTwiceIsRefusedAndUndoAndAutosaveGoOn) {
  const QString older =
      WriteFile(dir, "older.csv", "kind,line,diameter,length,thickness\npipe,P-1,100,10,50\n");
  ASSERT_TRUE(sheet.OpenFile(older));
  const std::vector<std::string> header = doc().Header();
  view()->setCurrentIndex(model()->index(0, 0));
  QApplication::clipboard()->setText("kind\tcount\t数量(个)\nvalve\t2\t3\n");
  view()->setFocus();
  QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0],
            "refused: 无法粘贴：表头中“count”与“数量(个)”指同一列，请删去其中一列后再粘贴");
  EXPECT_EQ(doc().Header(), header);
  EXPECT_EQ(doc().RowCount(), 1u);
  EXPECT_FALSE(sheet.IsModified());

  const int length = doc().IndexOf(Column::Length);
  TypeInto(0, length, "20", Qt::Key_Return);
  EXPECT_TRUE(model()->UndoStack()->canUndo());
  model()->UndoStack()->undo();
  EXPECT_EQ(doc().Field(0, length), "10");
  TypeInto(0, length, "30", Qt::Key_Return);
  // The recovery copy gets the edit within its few seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [] {
        for (const QFileInfo& copy :
             QDir(tarvalin::Recovery::Folder()).entryInfoList(QDir::Files)) {
          if (ReadFile(copy.filePath()).contains("pipe,P-1,100,30,50")) return true;
        }
        return false;
      },
      8000));
}

}  // namespace
