#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "SheetTest.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;

// The sheet's File menu holds the workbook, the PDF and printing; each asks
// where, adds its format's suffix, and says why a file cannot be written.
TEST(CalculationSheet, TheSheetsFileMenuExportsAndPrints) {
  QMainWindow window;
  linelist::Document document;
  document.SetProject("一号装置");
  document.InsertRows(0, {LineOf(document, {{Column::Kind, "管道"},
                                            {Column::Diameter, "100"},
                                            {Column::Length, "10"},
                                            {Column::Thickness, "50"}})});
  QTemporaryDir dir;
  tarvalin::SheetCommands commands(&window,
                                   {[&]() -> const linelist::Document& { return document; },
                                    [&] { return dir.filePath("一号装置.csv"); }});
  RecordingQuestions questions;
  QString& answer = questions.savePath;

  // In the sheet's File menu, a group of their own before Close.
  const tarvalin::SheetWindow sheet;
  std::vector<QString> menu;
  for (QAction* a : sheet.menuBar()->actions().front()->menu()->actions()) {
    menu.push_back(a->text());
  }
  EXPECT_EQ(menu,
            (std::vector<QString>{"新建(&N)", "打开(&O)...", "最近打开的文件(&R)", "保存(&S)",
                                  "另存为(&A)...", "", "导出 Excel(&E)...", "导出计算书 PDF(&D)...",
                                  "打印计算书(&P)...", "", "关闭(&C)"}));

  answer = dir.filePath("out");  // no suffix: the format's own is added
  commands.exportPdf->trigger();
  commands.exportWorkbook->trigger();
  EXPECT_EQ(questions.said, (std::vector<std::string>{
                                "save as: " + dir.filePath("一号装置-计算书.pdf").toStdString(),
                                "save as: " + dir.filePath("一号装置.xlsx").toStdString()}));
  EXPECT_GT(QFileInfo(dir.filePath("out.pdf")).size(), 0);
  EXPECT_GT(QFileInfo(dir.filePath("out.xlsx")).size(), 0);

  questions.said.clear();
  answer = dir.filePath("missing/out.pdf");
  commands.ExportPdf();
  ASSERT_EQ(questions.said.size(), 2u);
  const std::string refused = questions.said[1];
  EXPECT_EQ(refused.rfind("refused: 无法写入“" + answer.toStdString() + "”：", 0), 0u) << refused;
  answer.clear();  // cancelled: nothing written, nothing said
  commands.ExportWorkbook();
  EXPECT_EQ(questions.said.size(), 3u);
  EXPECT_EQ(questions.said.back().rfind("save as: ", 0), 0u);
}

}  // namespace
