#include "calcsheet/CalcSheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../calculator/WindowTest.h"
#include "linelist/document.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetWindow.h"

namespace {

// A line of the document's own columns, by name.
std::vector<std::string> LineOf(const linelist::Document& document,
                                std::initializer_list<std::pair<std::string, std::string>> cells) {
  std::vector<std::string> fields(document.ColumnCount());
  for (const auto& [name, text] : cells) {
    for (std::size_t i = 0; i < document.Header().size(); ++i) {
      if (document.Header()[i] == name) fields[i] = text;
    }
  }
  return fields;
}

linelist::Document Sample() {
  linelist::Document document('.');
  document.SetProject("一号装置");
  document.InsertRows(0, {LineOf(document, {{"kind", "管道"},
                                            {"line", "P-101"},
                                            {"diameter", "100"},
                                            {"length", "10"},
                                            {"thickness", "50"},
                                            {"notes", "蒸汽管"}}),
                          LineOf(document, {{"kind", "设备"},
                                            {"line", "V-1"},
                                            {"diameter", "1000"},
                                            {"length", "3000"},
                                            {"thickness", "50"},
                                            {"heads", "2"},
                                            {"nozzles", "500x200;100x150"}}),
                          LineOf(document, {{"kind", "pipe"},
                                            {"line", "P-102"},
                                            {"diameter", "57"},
                                            {"length", "1o"},
                                            {"thickness", "40"}})});
  return document;
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(CalculationSheet, ThePdfHoldsEachLinesFormulasResultsAndErrors) {
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  const linelist::Document document = Sample();
  calcsheet::WritePdf(document, QDate(2026, 12, 15), path);

  ASSERT_FALSE(Output("command -v pdftotext").empty()) << "pdftotext (poppler-utils) is needed";
  const std::string text = Output("pdftotext -enc UTF-8 '" + path.toStdString() + "' -");
  for (const char* expected : {
           "一号装置 工程量计算书",
           "日期：2026-12-15",
           "1. 管道 P-101",
           "备注：蒸汽管",
           "S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²",
           "防腐面积 3.14 m²；绝热层外表面积 6.7 m²；绝热层体积 0.25 m³",
           "2. 设备 V-1",
           "Sn = 0.61 m²; Vn = 0.028 m³",
           "错误（length）：'1o' is not a valid floating point value",
           "第 1 页，共",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
  }
  // The totals per kind, and the line that failed left out of them.
  const std::vector<linelist::KindTotals> totals = document.Totals();
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_NE(text.find("未能计算的行：1 行"), std::string::npos) << text;
  for (const std::string& shown : totals[1].shown) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }

  // Every face is embedded, so the sheet reads the same on any machine.
  const std::string fonts = Output("pdffonts '" + path.toStdString() + "'");
  EXPECT_NE(fonts.find("UKai"), std::string::npos) << fonts;
  std::istringstream lines(fonts.substr(fonts.find('\n', fonts.find("---")) + 1));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> words;
    std::istringstream split(line);
    for (std::string w; split >> w;) words.push_back(w);
    // name, type, encoding, then emb sub uni and the object number and generation
    ASSERT_GE(words.size(), 6u) << line;
    EXPECT_EQ(words[words.size() - 5], "yes") << line;
  }
}

// The list's defaults, and each line's own rule and fitting inputs under
// their captions, with the rule the line was computed by.
TEST(CalculationSheet, NamesTheListsDefaultsAndTheRuleOfEachLine) {
  linelist::Document document('.');
  document.SetDefaults("2015", "1.5");
  document.InsertRows(
      0,
      {LineOf(document, {{"kind", "弯头"},
                         {"diameter", "219"},
                         {"thickness", "60"},
                         {"count", "3"},
                         {"angle", "45"},
                         {"edition", "2000"}}),
       LineOf(document, {{"kind", "设备"},
                         {"diameter", "1000"},
                         {"length", "3000"},
                         {"thickness", "50"},
                         {"head_factor", "1.6"}}),
       LineOf(document,
              {{"kind", "设备"}, {"diameter", "1000"}, {"length", "3000"}, {"thickness", "50"}})});
  const QString html = calcsheet::SheetHtml(document, QDate(2026, 12, 15));
  for (const char* expected : {
           "默认定额版本：2015 年版；默认封头系数：1.5",
           "数量(个) 3；弯头角度(°) 45；定额版本 2000",
           "定额计算式 2000 年版</td>",
           "封头系数 1.6</p>",
           "定额计算式 2015 年版，封头系数 1.6",
           "定额计算式 2015 年版，封头系数 1.5",
           "S1 = π × l × d + 1.5 × π",
       }) {
    EXPECT_TRUE(html.contains(QString::fromUtf8(expected))) << expected;
  }
}

// Domes and turn-ups: their own inputs under their captions, their formulas,
// their rows among the totals, and the same in the workbook.
TEST(CalculationSheet, DomesAndTurnupsWithTheirInputsFormulasAndTotals) {
  linelist::Document document('.');
  document.InsertRows(
      0,
      {LineOf(document, {{"kind", "拱顶"},
                         {"line", "TK-1"},
                         {"thickness", "80"},
                         {"dome_radius", "12000"},
                         {"dome_rise", "1091"},
                         {"edition", "2015"}}),
       LineOf(document,
              {{"kind", "turnup"}, {"diameter", "219"}, {"count", "4"}, {"turnup_width", "50"}})});
  const QString html = calcsheet::SheetHtml(document, QDate(2026, 12, 15));
  for (const char* expected : {
           "1. 拱顶 TK-1",
           "绝热层厚度(mm) 80；拱顶球面半径(mm) 12000；拱高(mm) 1091；定额版本 2015",
           "S1 = 2π × r × h × N = 2π × 12 m × 1.091 m × 1 = 82.26 m²",
           "× 1.03 × 0.08 m × 1 = 7.29 m³",
           "2. 法兰翻边",
           "管道直径(mm) 219；数量(个) 4；翻边宽度(mm) 50",
           "S1 = π × (d + w) × w × N = π × (0.219 m + 0.05 m) × 0.05 m × 4 = 0.17 m²",
           "<tr><td>拱顶</td><td align=\"right\">1</td><td align=\"right\">82.26</td>",
           "<tr><td>法兰翻边</td><td align=\"right\">1</td><td align=\"right\">0.17</td>",
       }) {
    EXPECT_TRUE(html.contains(QString::fromUtf8(expected))) << expected;
  }

  QTemporaryDir dir;
  const std::string path = dir.filePath("roofs.xlsx").toStdString();
  linelist::WriteWorkbook(document, path);
  const std::string sheet = Output("unzip -p '" + path + "' xl/worksheets/sheet1.xml");
  // (The writer gives 16 digits: 82.26 is written 82.26000000000001, the same double.)
  for (const char* expected : {"<v>7.29</v>", "<v>0.17</v>", "dome total", "turnup total"}) {
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected << "\n" << sheet;
  }
}

TEST(CalculationSheet, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("missing/sheet.pdf");
  EXPECT_THROW(calcsheet::WritePdf(Sample(), QDate(2026, 12, 15), path), std::runtime_error);
  EXPECT_THROW(linelist::WriteWorkbook(Sample(), dir.filePath("missing/list.xlsx").toStdString()),
               std::runtime_error);
}

TEST(CalculationSheet, TheWorkbookHoldsTheResultsAsNumbers) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("list.xlsx").toStdString();
  linelist::WriteWorkbook(Sample(), path);
  const std::string sheet = Output("unzip -p '" + path + "' xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<v>3.14</v>"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("P-101"), std::string::npos);
  EXPECT_NE(sheet.find("一号装置"), std::string::npos);
}

TEST(CalculationSheet, TheSheetsFileMenuExportsAndPrints) {
  QMainWindow window;
  const linelist::Document document = Sample();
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

// From the real pages into the real sheet, and out as its calculation sheet.
class FromThePages : public WindowTest {};

TEST_F(FromThePages, ThePagesLinesReachTheSheetAndItsCalculationSheet) {
  ShowPipePage();
  Type(form1(), "LabeledEdit1", "100");
  Type(form1(), "LabeledEdit2", "10");
  Type(form1(), "LabeledEdit3", "50");
  Click(form1(), "BitBtn9");
  ShowVesselPage();
  Type(form1(), "LabeledEdit7", "1000");
  Type(form1(), "LabeledEdit8", "3000");
  Type(form1(), "LabeledEdit9", "50");
  Type(form1(), "LabeledEdit10", "2");
  Click(form1(), "BitBtn11");

  tarvalin::SheetWindow* sheet = app->Sheet();
  EXPECT_TRUE(sheet->isVisible());
  const linelist::Document& document = sheet->Document();
  ASSERT_EQ(document.RowCount(), 2u);
  EXPECT_EQ(document.ResultsOf(1).anticorrosionArea, TextOf(form1(), "LabeledEdit11"));

  QTemporaryDir dir;
  messages.savePath = dir.filePath("sheet.pdf");
  sheet->Commands()->exportPdf->trigger();
  const std::string text =
      Output("pdftotext -enc UTF-8 '" + dir.filePath("sheet.pdf").toStdString() + "' -");
  for (const std::string& expected : {
           std::string("S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²"),
           std::string("结果：防腐面积 3.14 m²；绝热层外表面积 6.7 m²；绝热层体积 0.25 m³"),
           "结果：防腐面积 " + TextOf(form1(), "LabeledEdit11") + " m²；绝热层外表面积 " +
               TextOf(form1(), "LabeledEdit12") + " m²；绝热层体积 " +
               TextOf(form1(), "LabeledEdit13") + " m³",
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
  }
  // Asked where to write, and nothing else said.
  const std::vector<std::string> said = TakeMessages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("save as: ", 0), 0u) << said[0];
}

}  // namespace
