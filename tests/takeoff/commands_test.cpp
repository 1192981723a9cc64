#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "SheetTest.h"
#include "takeoff/SheetCommands.h"

namespace {

using linelist::Column;

// The sheet's File menu gains the workbook, the PDF and printing; each asks
// where, adds its format's suffix, and says why a file cannot be written.
TEST(CalculationSheet, TheSheetsFileMenuExportsAndPrints) {
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("文件(&F)");
  file->addAction("保存(&S)");
  file->addAction("关闭(&C)")->setObjectName("CloseAction");
  linelist::Document document;
  document.SetProject("一号装置");
  document.InsertRows(0, {LineOf(document, {{Column::Kind, "管道"},
                                            {Column::Diameter, "100"},
                                            {Column::Length, "10"},
                                            {Column::Thickness, "50"}})});
  QTemporaryDir dir;
  tarvalin::SheetCommands commands(&window, file,
                                   {[&]() -> const linelist::Document& { return document; },
                                    [&] { return dir.filePath("一号装置.csv"); }});
  std::vector<QString> asked, refused;
  QString answer;
  commands.SetAskPath([&](const QString&, const QString& suggested, const QString&) {
    asked.push_back(suggested);
    return answer;
  });
  commands.SetRefuse([&](const QString& message) { refused.push_back(message); });

  std::vector<QString> menu;
  for (QAction* a : file->actions()) menu.push_back(a->text());
  EXPECT_EQ(menu, (std::vector<QString>{"保存(&S)", "导出 Excel(&E)...", "导出计算书 PDF(&D)...",
                                        "打印计算书(&P)...", "", "关闭(&C)"}));

  answer = dir.filePath("out");  // no suffix: the format's own is added
  commands.exportPdf->trigger();
  commands.exportWorkbook->trigger();
  EXPECT_EQ(asked, (std::vector<QString>{dir.filePath("一号装置-计算书.pdf"),
                                         dir.filePath("一号装置.xlsx")}));
  EXPECT_GT(QFileInfo(dir.filePath("out.pdf")).size(), 0);
  EXPECT_GT(QFileInfo(dir.filePath("out.xlsx")).size(), 0);
  EXPECT_TRUE(refused.empty());

  answer = dir.filePath("missing/out.pdf");
  commands.ExportPdf();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_TRUE(refused[0].startsWith("无法写入“" + answer + "”：")) << refused[0].toStdString();
  answer.clear();  // cancelled: nothing written, nothing said
  commands.ExportWorkbook();
  EXPECT_EQ(refused.size(), 1u);
}

}  // namespace
