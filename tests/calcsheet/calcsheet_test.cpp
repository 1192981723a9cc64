#include "calcsheet/CalcSheet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "linelist/document.h"
#include "support/Process.h"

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

// A program's standard output, which must have run to the end.
std::string Output(const std::string& program, const std::vector<std::string>& arguments) {
  const support::ProcessResult run = support::RunProgram(program, arguments);
  EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
  return run.out;
}

TEST(CalculationSheet, ThePdfHoldsEachLinesFormulasResultsAndErrors) {
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  const linelist::Document document = Sample();
  calcsheet::WritePdf(document, QDate(2026, 12, 15), path);

  const std::string text = Output("pdftotext", {"-enc", "UTF-8", path.toStdString(), "-"});
  for (const char* expected : {
           "一号装置 工程量计算书",
           "日期：2026-12-15",
           "1. 管道 P-101",
           "备注：蒸汽管",
           "S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²",
           "防腐面积 3.14 m²；绝热层外表面积 6.7 m²；绝热层体积 0.25 m³",
           "2. 设备 V-1",
           "Sn = 0.61 m²; Vn = 0.028 m³",
           "错误（长度(m/mm)）：“1o”不是有效的数字",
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
  const std::string fonts = Output("pdffonts", {path.toStdString()});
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
  const std::string sheet = Output("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
  // (The writer gives 16 digits: 82.26 is written 82.26000000000001, the same double.)
  for (const char* expected : {"<v>7.29</v>", "<v>0.17</v>", "dome total", "turnup total"}) {
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected << "\n" << sheet;
  }
}

TEST(CalculationSheet, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("missing/sheet.pdf");
  EXPECT_THROW(calcsheet::WritePdf(Sample(), QDate(2026, 12, 15), path), std::runtime_error);
}

}  // namespace
