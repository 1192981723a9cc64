#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "SheetTest.h"
#include "takeoff/BillPane.h"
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

// Opens lines of pipes and vessels with their work columns, the 清单's tab
// brought in front of the 汇总 as a user would click it.
bool OpenWithBillInFront(tarvalin::SheetWindow& sheet, const QTemporaryDir& dir,
                         const char* lines) {
  const QString path =
      WriteFile(dir, "work.csv",
                QByteArray("kind,line,diameter,length,thickness,insulation_material,"
                           "jacket,jacket_thickness,rust_removal,coating\n") +
                    lines);
  if (!sheet.OpenFile(path)) return false;
  sheet.ShowSheet();
  if (!QTest::qWaitForWindowActive(&sheet)) return false;
  auto* pane = sheet.findChild<QDockWidget*>("BillPane");
  if (pane == nullptr) return false;
  pane->raise();
  Settle();
  return true;
}

TEST(BillPane, ItemsFollowTheLinesWithTheirNormAndCopyAsCells) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::SheetWindow sheet;
  ASSERT_TRUE(
      OpenWithBillInFront(sheet, dir,
                          "pipe,P-1,108,10,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"
                          "pipe,P-2,108,5,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"));
  auto* pane = sheet.findChild<QDockWidget*>("BillPane");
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

  // Behind the 汇总's tab the bill waits: a new item shows once its tab is
  // in front.
  sheet.findChild<QDockWidget*>("SummaryPane")->raise();
  Settle();
  ASSERT_TRUE(model->setData(model->index(1, length), "20"));
  const int diameter = static_cast<int>(sheet.Document().IndexOf(linelist::Column::Diameter));
  ASSERT_TRUE(model->setData(model->index(0, diameter), "89"));
  Settle();
  EXPECT_EQ(table->model()->rowCount(), 3);
  pane->raise();
  Settle();
  ASSERT_EQ(table->model()->rowCount(), 5);
  // P-1 at Φ89 now comes first among its code, P-2 at Φ108 second.
  EXPECT_EQ(
      Rows(table)[1],
      "2 | 031201001002 | 管道刷油 | 1.除锈级别：St2 / 2.油漆品种：红丹防锈漆、调和漆 / "
      "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍 / 4.管道外径：Φ108 | m | 20.00 |  |  | ");

  QTest::mouseClick(sheet.findChild<QPushButton*>("CopyBill"), Qt::LeftButton);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("序号\t项目编码\t项目名称\t项目特征描述\t计量单位\t工程量\t"))
      << copied.toStdString();
  EXPECT_TRUE(copied.contains("\t\"1.除锈级别：St2\n")) << copied.toStdString();
  EXPECT_TRUE(prompts.said.empty());
}

// Every cell of the bill as shown, its tooltip and its row's height; then
// each row's norm lines, as the panel shows them with the row chosen.
std::vector<std::string> Shown(QTableView* table, const QTableView* norm) {
  std::vector<std::string> shown;
  const QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c) {
      cells << model->index(r, c).data().toString().replace('\n', " / ");
    }
    cells << model->index(r, 0).data(Qt::ToolTipRole).toString()
          << QString("高 %1").arg(table->rowHeight(r));
    shown.push_back(cells.join(" | ").toStdString());
  }
  const int chosen = table->currentIndex().row();
  for (int r = 0; r < model->rowCount(); ++r) {
    table->selectRow(r);
    std::string lines = std::to_string(r + 1) + ":";
    for (int n = 0; n < norm->model()->rowCount(); ++n) {
      for (int c = 0; c < norm->model()->columnCount(); ++c) {
        lines += " " + norm->model()->index(n, c).data().toString().toStdString();
      }
      lines += ";";
    }
    shown.push_back(lines);
  }
  if (chosen >= 0) table->selectRow(chosen);
  return shown;
}

// An item as the bill names it: its code's 9 digits, name and features.
std::string ItemAt(const QTableView* table, int row) {
  const QAbstractItemModel* model = table->model();
  return model->index(row, 1).data().toString().left(9).toStdString() + " " +
         model->index(row, 2).data().toString().toStdString() + " " +
         model->index(row, 3).data().toString().toStdString();
}

TEST(BillPane, AfterEveryChangeShowsWhatAPaneMadeAfreshShows) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::SheetWindow sheet;
  // Pipes of three sizes, jacketed and painted, some bare, and a vessel: the
  // items of one code are numbered by the line each first appears in.
  ASSERT_TRUE(
      OpenWithBillInFront(sheet, dir,
                          "pipe,P-1,108,10,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"
                          "pipe,P-2,57,5,40,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"
                          "pipe,P-3,108,7.5,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"
                          "pipe,P-4,219,12,0,,,,St2,环氧富锌底漆1遍\n"
                          "pipe,P-5,57,3,40,岩棉管壳,铝皮,0.8,,\n"
                          "vessel,V-1,1000,3000,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍\n"
                          "pipe,P-6,219,4,60,硅酸铝棉,铝皮,0.8,St2,环氧富锌底漆1遍\n"));
  auto* table = sheet.findChild<QTableView*>("BillTable");
  auto* norm = sheet.findChild<QTableView*>("NormTable");
  tarvalin::SheetModel* model = sheet.Model();
  const linelist::Document& document = sheet.Document();
  const auto column = [&](linelist::Column c) { return document.IndexOf(c); };
  const auto line = [&](const char* number, const char* diameter, const char* coating) {
    return LineOf(document, {{linelist::Column::Kind, "pipe"},
                             {linelist::Column::Diameter, diameter},
                             {linelist::Column::Length, "2"},
                             {linelist::Column::Thickness, "50"},
                             {linelist::Column::InsulationMaterial, "岩棉管壳"},
                             {linelist::Column::Jacket, "镀锌铁皮"},
                             {linelist::Column::JacketThickness, "0.5"},
                             {linelist::Column::RustRemoval, "St2"},
                             {linelist::Column::Coating, coating}});
    (void)number;
  };
  std::array<std::string, linelist::kWorkProperties> work;
  work[7] = "2013";  // the 2013 edition: other names, painting in m²
  const struct {
    const char* what;
    std::function<void()> change;
    bool sameItems;  // whether the items stay those they were
  } steps[] = {
      {"a line of a new size put in the middle",
       [&] { model->InsertLines(2, {line("N-1", "89", "红丹防锈漆2遍+调和漆2遍")}, "插入行"); },
       true},
      {"the first line taken out", [&] { model->RemoveLines(0, 1); }, true},
      {"undone", [&] { model->UndoStack()->undo(); }, true},
      {"a line's coating changed",
       [&] { model->setData(model->index(1, column(linelist::Column::Coating)), "银粉漆2遍"); },
       true},
      {"a line's diameter changed",
       [&] { model->setData(model->index(0, column(linelist::Column::Diameter)), "57"); }, true},
      {"a line moved to the top", [&] { model->MoveLine(6, 0); }, true},
      {"sorted by diameter", [&] { model->SortLines(column(linelist::Column::Diameter), true); },
       true},
      {"the 2013 edition in 清单设置", [&] { model->SetWork(work); }, false},
      {"a line put in first after it",
       [&] { model->InsertLines(0, {line("N-2", "89", "银粉漆2遍")}, "插入行"); }, true},
      {"undone twice",
       [&] {
         model->UndoStack()->undo();
         model->UndoStack()->undo();
       },
       false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // An item chosen, halfway down.
    const int chosen = table->model()->rowCount() / 2;
    table->selectRow(chosen);
    const std::string item = ItemAt(table, chosen);
    step.change();
    Settle();

    // The chosen item stays chosen where it went, its norm beside it.
    if (step.sameItems) {
      ASSERT_TRUE(table->currentIndex().isValid());
      EXPECT_EQ(ItemAt(table, table->currentIndex().row()), item);
      EXPECT_TRUE(table->selectionModel()->isRowSelected(table->currentIndex().row(), {}));
    }
    std::vector<std::string> norms;
    for (int n = 0; n < norm->model()->rowCount(); ++n) {
      norms.push_back(norm->model()->index(n, 0).data().toString().toStdString() + " " +
                      norm->model()->index(n, 2).data().toString().toStdString());
    }

    // A pane made now from the same lines shows every cell alike.
    tarvalin::SheetModel freshModel;
    freshModel.Reset(linelist::Document(document));
    QMainWindow host;
    auto* fresh = new tarvalin::BillPane(&freshModel, &host);
    host.addDockWidget(Qt::BottomDockWidgetArea, fresh);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    Settle();
    auto* freshTable = fresh->findChild<QTableView*>("BillTable");
    auto* freshNorm = fresh->findChild<QTableView*>("NormTable");
    const int current = table->currentIndex().row();
    freshTable->selectRow(current);
    std::vector<std::string> freshNorms;
    for (int n = 0; n < freshNorm->model()->rowCount(); ++n) {
      freshNorms.push_back(freshNorm->model()->index(n, 0).data().toString().toStdString() + " " +
                           freshNorm->model()->index(n, 2).data().toString().toStdString());
    }
    EXPECT_EQ(norms, freshNorms);
    EXPECT_EQ(Shown(table, norm), Shown(freshTable, freshNorm));
  }
  EXPECT_TRUE(prompts.said.empty());
}

}  // namespace
