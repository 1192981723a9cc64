#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

// Estimators' own files and pastes: a CSV that is no line list opens through
// the column dialog, a pasted header of their words finds its columns.
namespace {

using linelist::Column;
using tarvalin::SheetWindow;

class EstimatorsFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Answers the column dialog: records what it offered, sets a column's
  // choice and the kind where asked, and presses 打开 (or 取消).
  void Answer(std::vector<std::pair<int, QString>> choose, QString kind, bool open = true) {
    prompts.answerDialog = [this, choose, kind, open](QDialog& dialog) {
      offered.clear();
      for (int c = 0;; ++c) {
        auto* box = dialog.findChild<QComboBox*>(QString("ColumnTarget%1").arg(c));
        if (box == nullptr) break;
        offered.push_back(box->currentText());
      }
      offeredKind = dialog.findChild<QComboBox*>("KindForAll")->currentText();
      for (const auto& [column, caption] : choose) {
        auto* box = dialog.findChild<QComboBox*>(QString("ColumnTarget%1").arg(column));
        box->setCurrentIndex(box->findText(caption));
      }
      auto* kindBox = dialog.findChild<QComboBox*>("KindForAll");
      if (!kind.isNull()) kindBox->setCurrentIndex(kindBox->findText(kind));
      auto* buttons = dialog.findChild<QDialogButtonBox*>();
      buttons->button(open ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      problem = dialog.findChild<QLabel*>("MappingProblem")->text();
      return dialog.result();
    };
  }
  std::string Shown(int row) {
    const linelist::Results& r = sheet.Document().ResultsOf(row);
    if (r.fault) return linelist::ErrorText(r);
    return r.anticorrosionArea + " " + r.insulationSurface + " " + r.insulationVolume;
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
  std::vector<QString> offered;
  QString offeredKind, problem;
};

const QByteArray kEstimatorsFile =
    "名称,外径,长度,保温厚度\r\n"
    "主蒸汽管,57,10,50\r\n"
    "回水管,DN100,20,40\r\n";

TEST_F(EstimatorsFileTest, ACsvThatIsNoLineListOpensThroughTheColumnDialogAsPipes) {
  const QString path = WriteFile(dir, "估算.csv", kEstimatorsFile);
  Answer({}, QString());
  ASSERT_TRUE(sheet.OpenFile(path));
  // The dialog started from the words it knows, and from 管道 for the kind.
  EXPECT_EQ(offered, (std::vector<QString>{"管线号/位号", "直径(mm)", "长度（管道 m／设备 mm）",
                                           "绝热层厚度(mm)"}));
  EXPECT_EQ(offeredKind, "管道");
  ASSERT_EQ(sheet.Document().RowCount(), 2u);
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");   // 57 mm, 10 m, 50 mm
  EXPECT_EQ(Shown(1), "6.79 12.58 0.39");  // DN100: 108 mm, 20 m, 40 mm
  EXPECT_EQ(sheet.Document().Field(1, sheet.Document().IndexOf(Column::Diameter)), "DN100");
  EXPECT_FALSE(sheet.IsModified());

  // Saving asks for a new name; the file itself is as it was.
  prompts.savePath = dir.filePath("清单.csv");
  ASSERT_TRUE(sheet.Save());
  EXPECT_EQ(prompts.said.back(), "save as: " + dir.filePath("估算-工程量清单.csv").toStdString());
  EXPECT_EQ(ReadFile(path), kEstimatorsFile);
  const QByteArray saved = ReadFile(prompts.savePath);
  // A Chinese list, as one made in the sheet: captions, totals and errors.
  EXPECT_EQ(saved.left(saved.indexOf("\r\n")).toStdString(),
            "\xEF\xBB\xBF类型,名称,外径,长度,保温厚度,当量直径(mm),管口面积(m2),管口体积(m3),"
            "防腐面积(m2),绝热外表面积(m2),绝热体积(m3),错误");
  EXPECT_TRUE(saved.contains("\r\n管道合计,")) << saved.toStdString();
  // Saved, it is a line list: it opens without a question, and saves in place.
  const std::size_t asked = prompts.said.size();
  ASSERT_TRUE(sheet.OpenFile(prompts.savePath));
  EXPECT_EQ(prompts.said.size(), asked);
  EXPECT_EQ(Shown(1), "6.79 12.58 0.39");
}

TEST_F(EstimatorsFileTest, TheChoiceIsRememberedForFilesWithTheSameHeader) {
  const QByteArray file = "位置,L,D,T,类别\r\n一区,10,57,50,\r\n二区,3000,1000,50,设备\r\n";
  const QString first = WriteFile(dir, "a.csv", file);
  // L, D and T are no words of the program's: the user says what they are.
  Answer({{1, "长度（管道 m／设备 mm）"}, {2, "直径(mm)"}}, "管道");
  EXPECT_FALSE(sheet.OpenFile(first));
  EXPECT_EQ(problem, "请指定“绝热层厚度(mm)”列");  // still missing: the dialog stayed open
  EXPECT_EQ(sheet.Document().RowCount(), 0u);
  Answer({{1, "长度（管道 m／设备 mm）"}, {2, "直径(mm)"}, {3, "绝热层厚度(mm)"}}, "管道");
  ASSERT_TRUE(sheet.OpenFile(first));
  EXPECT_EQ(offered, (std::vector<QString>{"忽略", "忽略", "忽略", "忽略", "类型"}));
  // The columns the user named take the sheet's captions, not the file's
  // English names.
  EXPECT_EQ(sheet.Document().Header(),
            (std::vector<std::string>{"位置", "长度（管道 m／设备 mm）", "直径(mm)",
                                      "绝热层厚度(mm)", "类别"}));
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");
  EXPECT_EQ(Shown(1), "10.68 12.03 0.58");  // its own kind kept

  // Another file with that header starts from the choice made.
  const QString second = WriteFile(dir, "b.csv", file);
  Answer({}, QString());
  ASSERT_TRUE(sheet.OpenFile(second));
  EXPECT_EQ(offered, (std::vector<QString>{"忽略", "长度（管道 m／设备 mm）", "直径(mm)",
                                           "绝热层厚度(mm)", "类型"}));
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");

  // Cancelled, the sheet stays as it was.
  Answer({}, QString(), false);
  EXPECT_FALSE(sheet.OpenFile(WriteFile(dir, "c.csv", file)));
  EXPECT_EQ(QFileInfo(sheet.FilePath()).fileName(), "b.csv");
}

TEST_F(EstimatorsFileTest, AColumnTheUserIgnoresIsKeptButNotRead) {
  const QString path =
      WriteFile(dir, "two.csv", "类型,外径,管径,长度,保温厚度\r\n管道,57,60,10,50\r\n");
  Answer({{2, "忽略"}}, QString());
  ASSERT_TRUE(sheet.OpenFile(path));
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");
  EXPECT_EQ(sheet.Document().Header()[2], "管径（忽略）");
  EXPECT_EQ(sheet.Document().Field(0, 2), "60");
}

TEST_F(EstimatorsFileTest, APastedHeaderOfTheirWordsFindsItsColumns) {
  sheet.ShowSheet();
  tarvalin::SheetView* view = sheet.View();
  EXPECT_EQ(view->PasteTsv("类型\t名称\t外径\t长度\t保温厚度\n管道\t主蒸汽管\t５７\t１０\t５０\n"),
            1);
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");
  EXPECT_EQ(sheet.Document().Field(0, sheet.Document().IndexOf(Column::Kind)), "管道");
  EXPECT_TRUE(prompts.said.empty());

  // Words it does not know above figures: asked about, never pasted as a line.
  const QString block = "颜色\t口径\n红\t57\n";
  prompts.choice = 0;  // 舍去这一行
  EXPECT_EQ(view->PasteTsv(block), 1);
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0].rfind("choice: 第一行“颜色，口径”像是表头", 0), 0u) << prompts.said[0];
  prompts.choice = 2;  // 取消
  EXPECT_EQ(view->PasteTsv(block), 0);
  prompts.choice = 1;  // 作为一行粘贴
  EXPECT_EQ(view->PasteTsv(block), 2);
  EXPECT_EQ(sheet.Document().RowCount(), 4u);
  // Figures in the first line are a line, whatever follows.
  EXPECT_EQ(view->PasteTsv("管道\t1\t57\t10\t50\n"), 1);
  EXPECT_EQ(prompts.said.size(), 3u);
}

// A DN column pasted into a list of millimetres arrives as DN sizes, both as
// new lines and over cells, and is computed by the outer diameter of each.
TEST_F(EstimatorsFileTest, APastedDnColumnPastesDnSizes) {
  sheet.ShowSheet();
  tarvalin::SheetView* view = sheet.View();
  const linelist::Document& doc = sheet.Document();
  const int diameter = doc.IndexOf(Column::Diameter);
  ASSERT_EQ(view->PasteTsv("类型\t位号\tDN\t长度(m)\t保温厚度(mm)\n"
                           "管道\tP-1\t50\t10\t50\n"
                           "管道\tP-2\tDN80\t10\t50\n"
                           "管道\tP-3\t57.5\t10\t50\n"
                           "管道\tP-4\t５０\t10\t50\n"),
            4);
  EXPECT_EQ(doc.Field(0, diameter), "DN50");
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");
  EXPECT_EQ(doc.Field(1, diameter), "DN80");
  EXPECT_EQ(doc.Field(2, diameter), "DN57.5");
  EXPECT_EQ(Shown(2).rfind("diameter: ", 0), 0u) << Shown(2);
  EXPECT_EQ(doc.Field(3, diameter), "DN５０");
  EXPECT_EQ(Shown(3), "1.79 5.35 0.18");
  // Ctrl+V of a block copied under 公称直径 onto the diameter cells.
  view->setCurrentIndex(sheet.Model()->index(2, diameter));
  view->PasteOnto("公称直径\t长度\n50\t10\n100\t10\n");
  EXPECT_EQ(doc.Field(2, diameter), "DN50");
  EXPECT_EQ(doc.Field(3, diameter), "DN100");
  // Under a header of millimetres the figures stay millimetres.
  view->setCurrentIndex(sheet.Model()->index(0, diameter));
  view->PasteOnto("外径\t长度\n57\t10\n");
  EXPECT_EQ(doc.Field(0, diameter), "57");
  EXPECT_EQ(Shown(0), "1.79 5.35 0.18");
  EXPECT_TRUE(prompts.said.empty());

  // Millimetres into a list of DN sizes, which would read 57 as DN57: refused
  // whole, before anything changes.
  ASSERT_TRUE(sheet.OpenFile(WriteFile(dir, "dn.csv",
                                       "kind,公称直径,length,thickness\r\n"
                                       "pipe,50,10,50\r\n")));
  const int undoSteps = sheet.Model()->UndoStack()->count();
  view->setCurrentIndex(sheet.Model()->index(0, 0));
  try {
    view->PasteTsv("类型\t外径\t长度\t厚度\t颜色\n管道\t108\t10\t50\t红\n");
    ADD_FAILURE() << "pasted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "无法粘贴：“外径”列的“108”以 mm 计，而“公称直径(DN)”列的数字都按公称直径 DN "
              "读；请写成 DN 尺寸后再粘贴");
  }
  view->setCurrentIndex(sheet.Model()->index(0, 1));
  EXPECT_THROW(view->PasteOnto("diameter\tlength\n108\t10\n"), std::runtime_error);
  EXPECT_EQ(doc.RowCount(), 1u);
  EXPECT_EQ(doc.ColumnCount(), 4u);
  EXPECT_EQ(doc.Field(0, 1), "50");
  EXPECT_EQ(sheet.Model()->UndoStack()->count(), undoSteps);
  // DN sizes go in as they are.
  EXPECT_EQ(view->PasteTsv("类型\tDN\t长度\t厚度\n管道\t80\t10\t50\n"), 1);
  EXPECT_EQ(doc.Field(1, 1), "80");
}

// What the sheet shows of a line beside its typed texts: the unit of its
// length, the outer diameter of a DN size, sizes that look typed wrong.
TEST(SheetWords, TheSheetShowsUnitsOuterDiametersAndDoubtfulSizes) {
  tarvalin::SheetModel model;
  const linelist::Document& doc = model.Document();
  const auto line = [&](const char* kind, const char* d, const char* l, const char* t) {
    return LineOf(
        doc,
        {{Column::Kind, kind}, {Column::Diameter, d}, {Column::Length, l}, {Column::Thickness, t}});
  };
  model.InsertLines(0,
                    {line("管道", "DN50", "", "50"), line("设备", "1000", "", "50"),
                     line("管道", "100", "8000", "50"), line("设备", "1000", "3", "50"),
                     line("管道", "5", "10", "600"), line("管道", "７０００", "10", "50"),
                     line("管道", "57", "10", "400"), line("管道", "57", "10", "50"),
                     line("管道", "273", "10", "120"), line("管道", "273", "10", "60+60")},
                    "add");
  const int d = doc.IndexOf(Column::Diameter), l = doc.IndexOf(Column::Length),
            t = doc.IndexOf(Column::Thickness);
  const auto data = [&](int row, int column, int role) {
    return model.index(row, column).data(role);
  };
  EXPECT_EQ(model.headerData(l, Qt::Horizontal, Qt::DisplayRole).toString(),
            "长度（管道 m／设备 mm）");

  // An empty length says its unit, in grey beside nothing typed.
  EXPECT_EQ(data(0, l, tarvalin::SheetModel::kHintRole).toString(), "m");
  EXPECT_EQ(data(1, l, tarvalin::SheetModel::kHintRole).toString(), "mm");
  EXPECT_EQ(data(0, l, Qt::DisplayRole).toString(), "");
  // Left empty, it is also the line's error.
  EXPECT_EQ(data(0, l, Qt::ToolTipRole).toString(),
            "长度（管道 m／设备 mm）：未填写\n管道长度，以 m 计");
  EXPECT_EQ(data(1, l, Qt::ToolTipRole).toString(),
            "长度（管道 m／设备 mm）：未填写\n设备筒体长度，以 mm 计");
  EXPECT_EQ(data(2, l, Qt::ToolTipRole).toString().endsWith("\n管道长度，以 m 计"), true);

  // A DN size keeps its text and shows the outer diameter of the list's series.
  EXPECT_EQ(data(0, d, Qt::DisplayRole).toString(), "DN50");
  EXPECT_EQ(data(0, d, tarvalin::SheetModel::kHintRole).toString(), "57 mm");
  EXPECT_EQ(data(0, d, Qt::ToolTipRole).toString(),
            "长度（管道 m／设备 mm）：未填写\nDN50 为公称直径，按公制系列取外径 57 mm");
  model.SetPipeSeries("iso");
  EXPECT_EQ(data(0, d, tarvalin::SheetModel::kHintRole).toString(), "60.3 mm");
  EXPECT_EQ(doc.ResultsOf(0).anticorrosionArea, "");  // no length: an error, hint all the same
  model.UndoStack()->undo();
  EXPECT_EQ(data(0, d, tarvalin::SheetModel::kHintRole).toString(), "57 mm");

  // Sizes that look typed wrong: amber, the reason in the tooltip, still counted.
  const QColor amber(255, 204, 112);
  const struct {
    int row, column;
    const char* reason;
  } doubts[] = {
      {2, l, "一行管道长于 5000 m"},
      {3, l, "设备筒体短于 100 mm"},
      {4, d, "直径小于 10 mm"},
      {4, t, "绝热层厚于 500 mm"},
      {5, d, "管道直径大于 4000 mm"},
      {6, t, "绝热层厚度超过直径的 6 倍"},
      // One layer above the norm's threshold: laid in layers, typed so.
      {8, t, "单层绝热层厚于 100 mm"},
      {8, t, "可写作 60+60"},
  };
  for (const auto& c : doubts) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(data(c.row, c.column, Qt::BackgroundRole).value<QBrush>().color(), amber);
    EXPECT_NE(data(c.row, c.column, Qt::ToolTipRole).toString().indexOf(c.reason), -1);
    EXPECT_EQ(linelist::ErrorText(doc.ResultsOf(c.row)), "");
  }
  EXPECT_EQ(data(7, d, Qt::BackgroundRole), QVariant());
  EXPECT_EQ(data(7, t, Qt::BackgroundRole), QVariant());
  EXPECT_EQ(data(9, t, Qt::BackgroundRole), QVariant());
  EXPECT_EQ(doc.Totals()[0].lines, 7);  // the pipe with no length is the one left out
}

// A pipe's joints show the area they patch in grey after their count, in
// the 计算书's figures.
TEST(SheetWords, JointsShowTheAreaTheyPatch) {
  tarvalin::SheetModel model;
  const linelist::Document& doc = model.Document();
  model.InsertLines(0,
                    {LineOf(doc, {{Column::Kind, "管道"},
                                  {Column::Diameter, "108"},
                                  {Column::Length, "100"},
                                  {Column::Thickness, "50"},
                                  {Column::Joints, "10"}})},
                    "add");
  const int j = doc.IndexOf(Column::Joints);
  ASSERT_GE(j, 0);
  EXPECT_EQ(model.headerData(j, Qt::Horizontal, Qt::DisplayRole).toString(), "补口数(个)");
  EXPECT_EQ(model.index(0, j).data(tarvalin::SheetModel::kHintRole).toString(), "1.36 m²");
  EXPECT_NE(model.index(0, j).data(Qt::ToolTipRole).toString().indexOf("补口面积 1.36 m²"), -1);
}

// A measured figure stands in its result cell in a colour of its own, the
// note typed with it in the tooltip; the totals add it.
TEST(SheetWords, AMeasuredFigureIsShownAsSuch) {
  tarvalin::SheetModel model;
  const linelist::Document& doc = model.Document();
  model.InsertLines(0,
                    {LineOf(doc, {{Column::Kind, "阀门"},
                                  {Column::Diameter, "219"},
                                  {Column::Thickness, "60"},
                                  {Column::Count, "4"},
                                  {Column::MeasuredArea, "1.9"},
                                  {Column::MeasuredNote, "按厂家样本"}})},
                    "add");
  const int area = static_cast<int>(doc.ColumnCount() + linelist::kFirstQuantity);
  EXPECT_EQ(model.index(0, area).data(Qt::DisplayRole).toString(), "1.9");
  EXPECT_EQ(model.index(0, area).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(204, 232, 255));
  EXPECT_EQ(model.index(0, area).data(Qt::ToolTipRole).toString(),
            "实测值，代替公式的计算结果：按厂家样本");
  EXPECT_EQ(model.index(0, area + 1).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(240, 240, 240));
  EXPECT_EQ(doc.Totals()[0].shown[0], "1.9");
}

// Another series gives longer outer diameters in grey; the diameter column
// widens to show them whole rather than cut to "219.1 m", which reads as metres.
TEST_F(EstimatorsFileTest, AnotherSeriesWidensTheDiameterColumnToItsHints) {
  const QString path =
      WriteFile(dir, "dn.csv", "kind,diameter,length,thickness\r\npipe,DN200,10,50\r\n");
  ASSERT_TRUE(sheet.OpenFile(path));
  sheet.ShowSheet();
  tarvalin::SheetView* view = sheet.View();
  const int d = sheet.Document().IndexOf(Column::Diameter);
  view->setColumnWidth(d, view->ContentWidth(d));
  auto* series = sheet.findChild<QComboBox*>("PipeSeries");
  const int iso = series->findData("iso");
  series->setCurrentIndex(iso);
  emit series->activated(iso);
  EXPECT_EQ(sheet.Document().Defaults().series, linelist::PipeSeries::Iso);
  EXPECT_GE(view->columnWidth(d), view->ContentWidth(d));
  EXPECT_EQ(view->model()->index(0, d).data(tarvalin::SheetModel::kHintRole).toString(),
            "219.1 mm");
}

TEST(SheetWords, TracingIsShownAndChosenInChineseAndWrittenInTheListsLanguage) {
  tarvalin::SheetModel model;
  const linelist::Document& doc = model.Document();
  model.InsertLines(0,
                    {LineOf(doc, {{Column::Kind, "管道"},
                                  {Column::Diameter, "100"},
                                  {Column::Length, "10"},
                                  {Column::Thickness, "50"},
                                  {Column::TracingDiameter, "25"},
                                  {Column::Tracing, "wide"}}),
                     LineOf(doc, {{Column::Kind, "管道"},
                                  {Column::Diameter, "100"},
                                  {Column::Length, "10"},
                                  {Column::Thickness, "50"},
                                  {Column::TracingDiameter, "25"}})},
                    "add");
  const int tracing = doc.IndexOf(Column::Tracing);
  EXPECT_EQ(model.index(0, tracing).data().toString(), "双管");
  EXPECT_EQ(model.index(1, tracing).data().toString(), "单管");  // the default, in grey

  tarvalin::SheetView view;
  view.SetSheetModel(&model);
  view.show();
  view.setCurrentIndex(model.index(1, tracing));
  view.edit(model.index(1, tracing));
  auto* box = view.findChild<QComboBox*>("TracingBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "");  // the cell's own text, not its default
  box->setCurrentIndex(box->findText("双管"));
  view.CommitEditor();
  EXPECT_EQ(doc.Field(1, tracing), "双管");  // a list made in the sheet is Chinese
  EXPECT_EQ(doc.ResultsOf(1).equivalentDiameter, doc.ResultsOf(0).equivalentDiameter);
}

// Tab across an empty 伴热方式 leaves it empty, on any kind of line; a
// vessel's tracing is shown as what it is, read by nothing.
TEST(SheetWords, TabAcrossAnEmptyTracingLeavesItEmpty) {
  tarvalin::SheetModel model;
  const linelist::Document& doc = model.Document();
  model.InsertLines(0,
                    {LineOf(doc, {{Column::Kind, "设备"},
                                  {Column::Diameter, "1000"},
                                  {Column::Length, "3000"},
                                  {Column::Thickness, "50"}}),
                     LineOf(doc, {{Column::Kind, "管道"},
                                  {Column::Diameter, "100"},
                                  {Column::Length, "10"},
                                  {Column::Thickness, "50"},
                                  {Column::TracingDiameter, "25"}}),
                     LineOf(doc, {{Column::Kind, "管道"},
                                  {Column::Diameter, "100"},
                                  {Column::Length, "10"},
                                  {Column::Thickness, "50"},
                                  {Column::TracingDiameter, "25"},
                                  {Column::Tracing, "both"}})},
                    "add");
  tarvalin::SheetView view;
  view.SetSheetModel(&model);
  view.resize(1600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const int tracing = doc.IndexOf(Column::Tracing);
  const int before =
      view.horizontalHeader()->logicalIndex(view.horizontalHeader()->visualIndex(tracing) - 1);
  const std::string kept[] = {"", "", "both"};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    view.setFocus();
    view.setCurrentIndex(model.index(row, before));
    view.edit(model.index(row, before));
    for (int tab = 0; tab < 2; ++tab) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(doc.Field(row, tracing), kept[row]);
  }
  EXPECT_EQ(model.UndoStack()->count(), 1);  // the lines added, no edit
  // A tracing on a vessel: kept, in grey, and said to count for nothing.
  model.SetFields({{model.index(0, tracing), "single"}}, "edit");
  const QModelIndex cell = model.index(0, tracing);
  EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(160, 160, 160));
  EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), "设备不用此列，不计入计算");
  EXPECT_EQ(model.index(1, tracing).data(Qt::ToolTipRole).toString(), "空白时取默认值 单管");
}

}  // namespace
