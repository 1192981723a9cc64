#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "SheetTest.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetWindow.h"

// The bill of quantities beside the sheet: its items follow the lines as they
// are typed, each with its norm quantities, and copy as cells.
namespace {

// Each row's cells joined by " | ", a cell's line ends as " / ".
std::vector<std::string> Rows(const QTableView* table) {
  std::vector<std::string> rows;
  const QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c) {
      cells << model->index(r, c).data().toString().replace('\n', " / ");
    }
    rows.push_back(cells.join(" | ").toStdString());
  }
  return rows;
}

// What the event loop has waiting: the pane shows a change once its burst is over.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(BillPane, ItemsFollowTheLinesWithTheirNormAndCopyAsCells) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::SheetWindow sheet;
  const QString path =
      WriteFile(dir, "work.csv",
                "kind,line,diameter,length,thickness,insulation_material,jacket,jacket_thickness,"
                "rust_removal,coating\n"
                "pipe,P-1,108,10,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"
                "pipe,P-2,108,5,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n");
  ASSERT_TRUE(sheet.OpenFile(path));
  sheet.ShowSheet();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  auto* pane = sheet.findChild<QDockWidget*>("BillPane");
  ASSERT_NE(pane, nullptr);
  // A tab beside the 汇总, brought forward as a user would click it.
  pane->raise();
  Settle();
  auto* table = sheet.findChild<QTableView*>("BillTable");
  ASSERT_TRUE(table->isVisible());
  const std::string painting =
      "1 | 031201001001 | 管道刷油 | 1.除锈级别：St2 / 2.油漆品种：红丹防锈漆、调和漆 / "
      "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍 / 4.管道外径：Φ108 | m | ";
  const std::string insulation =
      "2 | 031208002001 | 其他管道绝热 | 1.绝热材料品种：岩棉管壳 / 2.绝热厚度：50mm / "
      "3.管道外径：Φ108 | m³ | ";
  const std::string jacket =
      "3 | 031208007001 | 防潮层、保护层 | 1.材料：镀锌铁皮 / 2.厚度：0.5mm / 3.对象：管道 | m² | ";
  // 10 m + 5 m; 0.26 + 0.13 m³; 6.95 + 3.47 m², each line's shown figure.
  EXPECT_EQ(Rows(table),
            (std::vector<std::string>{painting + "15.00 |  |  | ", insulation + "0.39 |  |  | ",
                                      jacket + "10.42 |  |  | "}));

  // The painting item's norm: rust removal, then one line per coat.
  table->selectRow(0);
  const auto* norm = sheet.findChild<QTableView*>("NormTable");
  ASSERT_NE(norm, nullptr);
  ASSERT_GE(norm->model()->rowCount(), 5);
  EXPECT_NE(norm->model()->index(0, 0).data().toString().indexOf("除锈"), -1)
      << norm->model()->index(0, 0).data().toString().toStdString();

  // P-2 retyped at 20 m: the items follow at once, and undo takes them back.
  tarvalin::SheetModel* model = sheet.Model();
  const int length = static_cast<int>(sheet.Document().IndexOf(linelist::Column::Length));
  ASSERT_TRUE(model->setData(model->index(1, length), "20"));
  Settle();
  // 10 m + 20 m; 0.26 + 0.52 m³; 6.95 + 13.9 m².
  EXPECT_EQ(Rows(table),
            (std::vector<std::string>{painting + "30.00 |  |  | ", insulation + "0.78 |  |  | ",
                                      jacket + "20.85 |  |  | "}));
  model->UndoStack()->undo();
  Settle();
  EXPECT_EQ(Rows(table)[0], painting + "15.00 |  |  | ");

  // Behind the 汇总's tab the bill waits, and is made once its tab is in front.
  sheet.findChild<QDockWidget*>("SummaryPane")->raise();
  Settle();
  ASSERT_TRUE(model->setData(model->index(1, length), "20"));
  Settle();
  EXPECT_EQ(Rows(table)[0], painting + "15.00 |  |  | ");
  pane->raise();
  Settle();
  EXPECT_EQ(Rows(table)[0], painting + "30.00 |  |  | ");

  QTest::mouseClick(sheet.findChild<QPushButton*>("CopyBill"), Qt::LeftButton);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("序号\t项目编码\t项目名称\t项目特征描述\t计量单位\t工程量\t"))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains("\t\"1.除锈级别：St2\n")) << copied.toStdString();
  EXPECT_TRUE(prompts.said.empty());
}

}  // namespace
