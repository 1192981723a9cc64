#include "calcsheet/CalcSheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calcsheet/Content.h"
#include "linelist/document/document.h"
#include "support/Process.h"

namespace {

// A line of the document's own columns, by name.
std::vector<std::string> LineOf(const linelist::Document& document,
                                std::initializer_list<std::pair<std::string, std::string>> cells) {
  std::vector<std::string> fields(document.ColumnCount());
  for (const auto& [name, text] : cells) {
    const int i = document.ColumnFor(name);
    if (i >= 0) fields[i] = text;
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

// Text as the PDF reads, without the spaces and line ends that breaking the
// lines put in or took out: what the expected texts are compared in too.
std::string Squeezed(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
  return text;
}

// The PDF's text, one page or all of them.
std::string PdfText(const QString& path, int page = 0) {
  std::vector<std::string> arguments = {"-enc", "UTF-8"};
  if (page > 0)
    arguments.insert(arguments.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
  arguments.insert(arguments.end(), {path.toStdString(), "-"});
  return Output("pdftotext", arguments);
}

int PdfPages(const QString& path) {
  const std::string info = Output("pdfinfo", {path.toStdString()});
  std::smatch pages;
  return std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(pages[1]) : -1;
}

void ExpectHolds(const std::string& text, std::initializer_list<const char*> expected) {
  const std::string squeezed = Squeezed(text);
  for (const char* e : expected) {
    EXPECT_NE(squeezed.find(Squeezed(e)), std::string::npos) << e << "\nin:\n" << text;
  }
}

TEST(CalculationSheet, ThePdfHoldsEachLinesFormulasResultsAndErrors) {
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(Sample(), QDate(2026, 12, 15), path));
  const std::string text = PdfText(path);
  ExpectHolds(
      text, {
                "一号装置 工程量计算书",
                "日期：2026-12-15",
                "1. 管道 P-101",
                "备注：蒸汽管",
                "S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²",
                "结果：防腐面积 3.14 m²；绝热层外表面积 6.70 m²；绝热层体积 0.25 m³",
                "2. 设备 V-1",
                "L = 筒体长度 / 1000 = 3000 mm / 1000 = 3 m",
                "封头系数 1.6（本程序默认；定额为 1.5）",
                "Sn = 0.610 m²; Vn = 0.028 m³（各管口的增加量按四舍六入五成双修约到 0.001 后累加）",
                "设备防腐面积 11.94 m²；设备绝热后表面积 14.17 m²；设备绝热后体积 0.68 m³",
                "3. 管道 P-102",
                "错误（管道长度(m)）：“1o”不是有效的数字",
            });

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

// What the file keeps in English reads in the sheet's words: a tracing as
// 单管 or 双管, an unknown kind's fault under 类型.
TEST(CalculationSheet, TracingAndAKindsFaultInTheSheetsWords) {
  linelist::Document document('.');
  document.InsertRows(0, {LineOf(document, {{"kind", "管道"},
                                            {"line", "T-1"},
                                            {"diameter", "100"},
                                            {"length", "10"},
                                            {"thickness", "50"},
                                            {"tracing_diameter", "25"},
                                            {"tracing", "wide"}}),
                          LineOf(document, {{"kind", "管道"},
                                            {"line", "T-2"},
                                            {"diameter", "100"},
                                            {"length", "10"},
                                            {"thickness", "50"},
                                            {"tracing_diameter", "25"},
                                            {"tracing", " Single "}}),
                          LineOf(document, {{"kind", "tank"},
                                            {"line", "K-1"},
                                            {"diameter", "100"},
                                            {"length", "10"},
                                            {"thickness", "50"}})});
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  const std::string text = Squeezed(PdfText(path));
  ExpectHolds(text, {"伴热管直径(mm) 25；伴热方式 双管", "伴热管直径(mm) 25；伴热方式 单管",
                     "错误（类型）：“tank”不是管道"});
  for (const char* english : {"single", "Single", "wide", "（kind）", "kind："}) {
    EXPECT_EQ(text.find(english), std::string::npos) << english;
  }
}

// A field the line's kind does not read is no input of it: a vessel's
// 伴热方式, an untraced pipe's gap. A refused one stays beside its error.
TEST(CalculationSheet, InputsAreWhatTheLineReads) {
  linelist::Document document('.');
  document.InsertRows(0, {LineOf(document, {{"kind", "设备"},
                                            {"line", "V-1"},
                                            {"diameter", "1000"},
                                            {"length", "3000"},
                                            {"thickness", "50"},
                                            {"tracing", "single"}}),
                          LineOf(document, {{"kind", "管道"},
                                            {"line", "P-1"},
                                            {"diameter", "100"},
                                            {"length", "10"},
                                            {"thickness", "50"},
                                            {"tracing_gap", "20"},
                                            {"tracing", "wide"}}),
                          LineOf(document, {{"kind", "valve"},
                                            {"line", "F-1"},
                                            {"diameter", "100"},
                                            {"length", "3"},
                                            {"thickness", "50"}})});
  calcsheet::Content content(document, QDate(2026, 12, 15));
  std::map<std::string, std::string> inputs;  // line heading: its inputs
  std::string heading;
  calcsheet::Block block;
  while (content.Next(block)) {
    for (const calcsheet::Paragraph& p : block.paragraphs) {
      if (p.style == calcsheet::Style::LineHeading) heading = p.text.toStdString();
      if (p.lead == "输入：") inputs[heading] = p.text.toStdString();
    }
    block = {};
  }
  EXPECT_EQ(inputs["1. 设备 V-1"], "设备直径(mm) 1000；设备筒体长度(mm) 3000；保温层厚度(mm) 50");
  EXPECT_EQ(inputs["2. 管道 P-1"], "管道直径(mm) 100；管道长度(m) 10；绝热层厚度(mm) 50");
  EXPECT_EQ(inputs["3. 阀门 F-1"], "管道直径(mm) 100；管道长度(m) 3；绝热层厚度(mm) 50");
}

// The grouped summary's captions and a 法兰翻边 row each stand clear of
// their neighbours on the page: no word's box runs into the next one's.
TEST(CalculationSheet, TheGroupedSummarysCellsDoNotOverlap) {
  linelist::Document document('.');
  document.InsertRows(
      0,
      {LineOf(document,
              {{"kind", "法兰翻边"}, {"diameter", "219"}, {"count", "4"}, {"turnup_width", "50"}}),
       LineOf(document,
              {{"kind", "管道"}, {"diameter", "108"}, {"length", "10"}, {"thickness", "50"}}),
       LineOf(document,
              {{"kind", "设备"}, {"diameter", "1500"}, {"length", "3000"}, {"thickness", "50"}})});
  // A bracket's range, 1000~2000 beside 40~60, as wide as the columns get.
  document.SetBrackets(*linelist::ReadBrackets("vessel d 1000 2000 t 40 60", '.'));
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  const std::string boxes =
      Output("pdftotext", {"-f", "1", "-l", "1", "-bbox", path.toStdString(), "-"});
  // Each line of the page by its top, its words left to right.
  struct Word {
    double left, right;
    std::string text;
  };
  std::map<std::string, std::vector<Word>> rows;
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    rows[(*it)[2]].push_back({std::stod((*it)[1]), std::stod((*it)[3]), (*it)[4]});
  }
  int checked = 0;
  for (auto& [top, words] : rows) {
    const bool grouped = std::any_of(words.begin(), words.end(), [](const Word& w) {
      return w.text == "法兰翻边" || w.text == "设备" || w.text.starts_with("绝热层厚度(mm)");
    });
    if (!grouped) continue;
    ++checked;
    std::sort(words.begin(), words.end(),
              [](const Word& a, const Word& b) { return a.left < b.left; });
    for (std::size_t i = 1; i < words.size(); ++i) {
      EXPECT_LE(words[i - 1].right, words[i].left) << words[i - 1].text << " | " << words[i].text;
    }
  }
  EXPECT_GE(checked, 3) << boxes;
  EXPECT_NE(boxes.find(">1000~2000</word>"), std::string::npos) << boxes;
}

// The summary at the front: per kind and edition, a kind's sub-total where it
// has both, the grand totals; the lines left out named at the end with their
// reasons; the signatures on the last page.
TEST(CalculationSheet, SummaryFailedLinesAndSignatures) {
  linelist::Document document = Sample();
  document.InsertRows(3, {LineOf(document, {{"kind", "管道"},
                                            {"diameter", "100"},
                                            {"length", "10"},
                                            {"thickness", "50"},
                                            {"edition", "2015"}})});
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  const std::string first = PdfText(path, 1);
  // pdftotext reads the table column by column.
  ExpectHolds(first, {"汇总（按类别和定额版本）", "未能计算的行：1 行，不计入合计"});
  for (const char* row :
       {"管道 2000 年版 1", "管道 2015 年版 1", "管道小计 两版合计 2", "设备 2000 年版 1",
        "总计 2000 年版 2", "总计 2015 年版 1", "总计 两版合计 3"}) {
    std::istringstream words(row);
    for (std::string w; words >> w;) {
      EXPECT_NE(first.find(w), std::string::npos) << w;
    }
  }
  // 3.14 + 3.14 = 6.28 for the pipes, + 11.94 for the vessel = 15.08 in 2000,
  // and 18.22 in all; the surfaces 6.70 + 6.44 = 13.14, 20.87, 27.31.
  for (const char* sum : {"6.28", "11.94", "15.08", "18.22", "13.14", "20.87", "27.31"}) {
    EXPECT_NE(first.find(sum), std::string::npos) << sum << "\n" << first;
  }
  const int pages = PdfPages(path);
  const std::string last = PdfText(path, pages);
  ExpectHolds(last, {"编制：", "审核：", "日期："});
  ExpectHolds(PdfText(path), {"未能计算的行（1 行，不计入合计）",
                              "3. 管道 P-102：管道长度(m)：“1o”不是有效的数字"});
}

// The summary for pricing: a row per kind, edition, diameter and thickness,
// its lines' count and sums, with the digits the sheet shows.
TEST(CalculationSheet, GroupsLinesByKindEditionDiameterAndThickness) {
  linelist::Document document = Sample();
  document.InsertRows(
      3, {LineOf(document, {{"kind", "管道"},
                            {"diameter", "100"},
                            {"length", "10"},
                            {"thickness", "50"},
                            {"edition", "2015"}}),
          LineOf(document,
                 {{"kind", "管道"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}})});
  calcsheet::Content content(document, QDate(2026, 12, 15));
  std::vector<QStringList> rows;
  for (calcsheet::Block block; content.Next(block);) {
    if (block.paragraphs.front().text != "汇总（按类别、定额版本、直径和绝热层厚度）") continue;
    for (const calcsheet::Paragraph& p : block.paragraphs) {
      if (p.style == calcsheet::Style::Row) rows.push_back(p.cells);
    }
  }
  // 2000: S2 = π × 10 × (0.1 + 2.1 × 0.05 + 0.0082) = 6.70; 2015 drops the
  // 0.0082: 6.44. The failed line (P-102) is in no group.
  const std::vector<QStringList> expected = {
      {"管道", "2000 年版", "100", "50", "2", "6.28", "13.40", "0.50"},
      {"管道", "2015 年版", "100", "50", "1", "3.14", "6.44", "0.25"},
      {"设备", "2000 年版", "1000", "50", "1", "11.94", "14.17", "0.68"},
  };
  EXPECT_EQ(rows, expected);
}

// The pages are counted before they are painted: "共 N 页" is the page count,
// a line's block stays on one page, and no heading ends a page.
TEST(CalculationSheet, PagesAreCountedAndLinesKeptWhole) {
  linelist::Document document('.');
  std::vector<linelist::Line> lines;
  for (int i = 0; i < 40; ++i) {
    lines.push_back(LineOf(document, {{"kind", i % 3 ? "管道" : "设备"},
                                      {"line", "L" + std::to_string(i + 1)},
                                      {"diameter", std::to_string(100 + 10 * i)},
                                      {"length", i % 3 ? "12" : "4000"},
                                      {"thickness", "60"},
                                      {"heads", "2"},
                                      {"nozzles", i % 3 ? "" : "300x200;150x150;80x120"}}));
  }
  document.InsertRows(0, std::move(lines));
  QTemporaryDir dir;
  const QString path = dir.filePath("long.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  const int pages = PdfPages(path);
  ASSERT_GT(pages, 5);
  int heads = 0;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::string text = PdfText(path, page);
    ExpectHolds(
        text, {("第 " + std::to_string(page) + " 页 共 " + std::to_string(pages) + " 页").c_str()});
    // Each line begun on this page ends on it with its results.
    std::smatch found;
    for (auto at = text.cbegin();
         std::regex_search(at, text.cend(), found, std::regex("\\n(\\d+)\\. (管道|设备) L"));
         at = found[0].second) {
      ++heads;
      const std::string rest(found[0].second, text.cend());
      EXPECT_NE(rest.find("结果："), std::string::npos) << "line " << found[1] << "\n" << text;
    }
  }
  EXPECT_EQ(heads, 40);
}

// Domes and turn-ups: their own inputs under their captions, their formulas,
// their own result captions, and the same in the workbook.
TEST(CalculationSheet, DomesAndTurnupsWithTheirInputsFormulasAndTotals) {
  linelist::Document document('.');
  document.SetDefaults("2015", "1.5");
  document.InsertRows(
      0, {LineOf(document, {{"kind", "拱顶"},
                            {"line", "TK-1"},
                            {"thickness", "80"},
                            {"dome_radius", "12000"},
                            {"dome_rise", "1091"},
                            {"edition", "2015"}}),
          LineOf(document,
                 {{"kind", "turnup"}, {"diameter", "219"}, {"count", "4"}, {"turnup_width", "50"}}),
          LineOf(document, {{"kind", "设备"},
                            {"diameter", "1000"},
                            {"length", "3000"},
                            {"thickness", "50"},
                            {"head_factor", "1.6"}})});
  QTemporaryDir dir;
  const QString pdf = dir.filePath("roofs.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), pdf));
  ExpectHolds(PdfText(pdf),
              {
                  "默认定额版本：2015 年版；默认封头系数：1.5",
                  "1. 拱顶 TK-1",
                  "绝热层厚度(mm) 80；拱顶球面半径(mm) 12000；拱高(mm) 1091；定额版本 2015",
                  "S1 = 2π × r × h × N = 2π × 12 m × 1.091 m × 1 = 82.26 m²",
                  "× 1.03 × 0.08 m × 1 = 7.29 m³",
                  "结果：拱顶防腐面积 82.26 m²；拱顶绝热层外表面积",
                  "2. 法兰翻边",
                  "管道直径(mm) 219；数量(个) 4；翻边宽度(mm) 50",
                  "S1 = π × (d + w) × w × N = π × (0.219 m + 0.05 m) × 0.05 m × 4 = 0.17 m²",
                  "定额计算式 2015 年版，封头系数 1.6（本程序默认；定额为 1.5）",
              });

  const std::string path = dir.filePath("roofs.xlsx").toStdString();
  linelist::WriteWorkbook(document, path);
  const std::string sheet = Output("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
  // The figures the calculation sheet shows, 82.26 too.
  for (const char* expected :
       {"<v>82.26</v>", "<v>7.29</v>", "<v>0.17</v>", "拱顶合计", "法兰翻边合计"}) {
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected << "\n" << sheet;
  }
}

// Stopped halfway, nothing is written and a file already there is kept.
TEST(CalculationSheet, AStoppedOrFailedPdfLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  {
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("the sheet before");
  }
  linelist::Document document = Sample();
  std::vector<linelist::Line> more(200, document.LineAt(1));
  document.InsertRows(3, std::move(more));
  int asked = 0;
  double last = -1;
  bool rising = true;
  const bool written = calcsheet::WritePdf(document, QDate(2026, 12, 15), path,
                                           calcsheet::DefaultPageLayout(), [&](double done) {
                                             rising = rising && done >= last && done <= 1;
                                             last = done;
                                             return ++asked < 30;
                                           });
  EXPECT_FALSE(written);
  EXPECT_EQ(asked, 30);
  EXPECT_TRUE(rising);
  QFile after(path);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), "the sheet before");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"sheet.pdf"});

  EXPECT_THROW(calcsheet::WritePdf(Sample(), QDate(2026, 12, 15), dir.filePath("missing/s.pdf")),
               std::runtime_error);
}

// In a sticky folder anyone may write, such as /tmp, a link another user
// planted is not followed: neither to replace a file it points to nor to
// make one through a link that points nowhere yet. The PDF is checked as
// every other file the program writes.
TEST(CalcSheet, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user needs root";
  namespace fs = std::filesystem;
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  const fs::path shared = root / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(01777));
  { std::ofstream(root / "mine.pdf") << "keep"; }
  const struct {
    const char* name;
    fs::path pointsTo;
  } cases[] = {{"a link to a file of the user's", root / "mine.pdf"},
               {"a link to a file not there yet", root / "new.pdf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = shared / "sheet.pdf";
    fs::remove(link);
    fs::create_symlink(c.pointsTo, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    try {
      calcsheet::WritePdf(Sample(), QDate(2026, 12, 15), QString::fromStdString(link.string()));
      ADD_FAILURE() << "written through the link";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("a symbolic link of another user in a shared folder"),
                std::string::npos)
          << e.what();
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
  }
  std::ifstream mine(root / "mine.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "keep");
  EXPECT_FALSE(fs::exists(root / "new.pdf"));
}

}  // namespace

namespace {

// Each page a preview paints alone, laid out again from the block it starts
// in, is the PDF's page: also pages that start inside a long grouped summary
// or a line, and while the pages are still being counted, when only the
// page count in the footer waits.
TEST(CalculationSheet, EachPagePaintedAloneIsThePdfsPage) {
  linelist::Document document('.');
  std::vector<linelist::Line> rows;
  for (int i = 0; i < 120; ++i) {
    rows.push_back(LineOf(document, {{"kind", i % 7 == 0 ? "设备" : "管道"},
                                     {"diameter", std::to_string(300 + i * 7)},
                                     {"length", i % 7 == 0 ? "3000" : "10"},
                                     {"thickness", std::to_string(30 + i % 4 * 10)},
                                     {"heads", i % 7 == 0 ? "2" : ""},
                                     {"nozzles", i % 7 == 0 ? "500x200;100x150" : ""}}));
  }
  document.InsertRows(0, std::move(rows));
  const QDate date(2024, 5, 6);
  QTemporaryDir dir;
  const QString written = dir.filePath("written.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, date, written));

  calcsheet::PagedSheet sheet(document, date, calcsheet::DefaultPageLayout());
  sheet.Count(0);  // one block: the first page, not the count
  ASSERT_FALSE(sheet.Counted());
  const QString early = dir.filePath("early.pdf");
  {
    QPdfWriter pdf(early);
    pdf.setResolution(300);
    pdf.setPageLayout(calcsheet::DefaultPageLayout());
    QPainter painter(&pdf);
    sheet.PaintPage(1, painter);
  }
  EXPECT_NE(Squeezed(PdfText(early)).find(Squeezed("第 1 页 共 … 页")), std::string::npos);

  while (!sheet.Counted()) sheet.Count(10);
  const int pages = PdfPages(written);
  ASSERT_GT(pages, 20);
  ASSERT_EQ(sheet.Pages(), pages);
  const QString alone = dir.filePath("alone.pdf");
  {
    QPdfWriter pdf(alone);
    pdf.setResolution(300);
    pdf.setPageLayout(calcsheet::DefaultPageLayout());
    QPainter painter(&pdf);
    // Back to front, so that no page leans on the one painted before it.
    for (int page = pages; page >= 1; --page) {
      sheet.PaintPage(page, painter);
      if (page > 1) pdf.newPage();
    }
  }
  ASSERT_EQ(PdfPages(alone), pages);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(PdfText(alone, pages + 1 - page), PdfText(written, page));
  }
}

}  // namespace

namespace {

// A project name longer than the page is wide is cut short in every page's
// header with an ellipsis, before the date, which stays in full.
TEST(CalculationSheet, ALongProjectNameIsCutShortInThePageHeader) {
  linelist::Document document = Sample();
  std::string name;
  for (int i = 0; i < 5000; ++i) name += "长";
  document.SetProject(name);
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  ASSERT_GE(PdfPages(path), 2);
  for (const int page : {1, PdfPages(path)}) {
    SCOPED_TRACE(page);
    const std::string boxes = Output(
        "pdftotext",
        {"-f", std::to_string(page), "-l", std::to_string(page), "-bbox", path.toStdString(), "-"});
    const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re");
    double dateLeft = -1, dateTop = -1;
    std::vector<std::pair<double, std::string>> header;  // right edge, text
    std::vector<std::smatch> words;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it) {
      words.push_back(*it);
      if ((*it)[4] == "日期：2026-12-15") {
        dateLeft = std::stod((*it)[1]);
        dateTop = std::stod((*it)[2]);
      }
    }
    ASSERT_GE(dateLeft, 0) << boxes.substr(0, 2000);
    bool cut = false;
    for (const std::smatch& w : words) {
      if (std::abs(std::stod(w[2]) - dateTop) > 2 || w[4] == "日期：2026-12-15") continue;
      EXPECT_LE(std::stod(w[3]), dateLeft) << w[4];
      cut = cut || w[4].str().ends_with("…");
    }
    EXPECT_TRUE(cut);
  }
}

// The PDF's text in the order it is painted: a table row by row.
std::string RawPdfText(const QString& path) {
  return Output("pdftotext", {"-raw", "-enc", "UTF-8", path.toStdString(), "-"});
}

// Pipes painted, insulated and jacketed: the bill after the summaries, each
// item with its norm quantities, and under each line the items it feeds, so
// that a checker goes from an item to its lines and back.
TEST(CalculationSheet, TheBillAndTheItemsEachLineFeeds) {
  QTemporaryDir dir;
  const std::string list = dir.filePath("bill.csv").toStdString();
  std::ofstream(list) << "kind,line,diameter,length,thickness,insulation_material,jacket,"
                         "jacket_thickness,rust_removal,coating\n"
                         "pipe,P-1,108,10,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n"
                         "pipe,P-2,108,5,50,岩棉管壳,镀锌铁皮,0.5,St2,红丹防锈漆2遍+调和漆2遍\n";
  linelist::Document document = linelist::Document::Read(list, '.');
  const QString path = dir.filePath("bill.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  const std::string text = Squeezed(RawPdfText(path));
  // In this order: the bill between the summaries and the lines, its rows
  // with their norm quantities, then each line's 计入 rows after its results.
  std::size_t at = 0;
  for (const std::string& expected : {
           "汇总（按类别、定额版本、直径和绝热层厚度）",
           "分部分项工程量清单",
           "计量依据：GB/T50856-2024",
           "1031201001001管道刷油1.除锈级别：St2m15.00",
           "2.油漆品种：红丹防锈漆、调和漆",
           "4.管道外径：Φ108",
           "定额工程量管道除锈St210m²0.509",
           "定额工程量管道刷油调和漆第二遍10m²0.509",
           "2031208002001其他管道绝热1.绝热材料品种：岩棉管壳m³0.39",
           "定额工程量管道绝热岩棉管壳Φ108δ50mmm³0.39",
           "3031208007001防潮层、保护层1.材料：镀锌铁皮m²10.42",
           "1.管道P-1",
           "结果：",
           "计入031201001001管道刷油10m",
           "计入031208002001其他管道绝热0.26m³",
           "计入031208007001防潮层、保护层6.95m²",
           "2.管道P-2",
           "计入031201001001管道刷油5m",
           "计入031208002001其他管道绝热0.13m³",
           "计入031208007001防潮层、保护层3.47m²",
           "编制：",
       }) {
    const std::size_t found = text.find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " after " << text.substr(at, 200);
    at = found + expected.size();
  }

  // The bill's edition as the list sets it.
  std::array<std::string, linelist::kWorkProperties> work;
  work[7] = "2013";
  document.SetWork(work);
  std::vector<QString> lines;
  calcsheet::Content content(document, QDate(2026, 12, 15));
  for (calcsheet::Block block; content.Next(block);) {
    for (const calcsheet::Paragraph& p : block.paragraphs) lines.push_back(p.lead + p.text);
  }
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                QStringLiteral(
                    "计量依据：GB 50856-2013；每项下列其定额工程量，每行下列其计入的清单项目。")),
      lines.end());
}

// A list whose lines feed no item (no work, no insulation) has no bill and
// no 计入 rows; a long bill is walked item by item, each page taking it up
// again where it starts.
TEST(CalculationSheet, NoBillWithoutItemsAndALongBillItemByItem) {
  linelist::Document bare('.');
  bare.InsertRows(
      0, {LineOf(bare,
                 {{"kind", "管道"}, {"diameter", "108"}, {"length", "10"}, {"thickness", "0"}})});
  calcsheet::Content content(bare, QDate(2026, 12, 15));
  for (calcsheet::Block block; content.Next(block);) {
    for (const calcsheet::Paragraph& p : block.paragraphs) {
      EXPECT_NE(p.text, "分部分项工程量清单");
      EXPECT_NE(p.lead, "计入 ");
    }
  }

  // Ninety thicknesses: ninety insulation items, laid out over pages.
  linelist::Document many('.');
  std::vector<linelist::Line> rows;
  for (int t = 1; t <= 90; ++t) {
    rows.push_back(LineOf(many, {{"kind", "管道"},
                                 {"diameter", "108"},
                                 {"length", "10"},
                                 {"thickness", std::to_string(t)}}));
  }
  many.InsertRows(0, rows);
  ASSERT_EQ(many.BillRows().size(), 90u);
  // One block an item with its norm quantity, numbered in the lines' order;
  // a walk taken up at an item's block gives that block again.
  calcsheet::Content walk(many, QDate(2026, 12, 15));
  std::vector<QStringList> items;
  calcsheet::Block block;
  for (calcsheet::Content::Place place = walk.Where(); walk.Next(block); place = walk.Where()) {
    const auto row = std::find_if(block.paragraphs.begin(), block.paragraphs.end(),
                                  [](const calcsheet::Paragraph& p) { return p.ruleAbove; });
    if (row == block.paragraphs.end()) continue;
    const calcsheet::Paragraph& item = *row;
    ASSERT_EQ(item.cells.size(), 6);
    items.push_back(item.cells);
    EXPECT_EQ(block.paragraphs.back().cells.value(2), "定额工程量");
    if (items.size() == 45) {
      calcsheet::Content resumed(many, QDate(2026, 12, 15));
      resumed.Resume(place);
      calcsheet::Block again;
      ASSERT_TRUE(resumed.Next(again));
      ASSERT_EQ(again.paragraphs.size(), 2u);
      EXPECT_EQ(again.paragraphs.front().cells, item.cells);
    }
  }
  ASSERT_EQ(items.size(), 90u);
  EXPECT_EQ(items[0], (QStringList{"1", "031208002001", "其他管道绝热",
                                   "1.绝热厚度：1mm\n2.管道外径：Φ108", "m³", "0.00"}));
  EXPECT_EQ(items[89].mid(0, 2), (QStringList{"90", "031208002090"}));
  EXPECT_EQ(items[89].value(5), "0.59");
  EXPECT_EQ(items[89].value(3), "1.绝热厚度：90mm\n2.管道外径：Φ108");
}

}  // namespace

// The cover the list names: its project, who made and checked it, its date
// and the 编制说明 the user typed, alone on page 1; the names sign the end.
TEST(CalculationSheet, TheCoverPageCarriesTheListsOwnWords) {
  linelist::Document document = Sample();
  document.SetCover(
      {"华东设计院", "张三", "李四", "2026年12月20日",
       "依据 2000 年版定额与 GB 50856-2024 清单规范\n封头系数 1.6\n图纸：管道布置图 PL-01"});
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, QDate(2026, 12, 15), path));
  const std::string cover = PdfText(path, 1);
  ExpectHolds(cover, {"一号装置 工程量计算书", "工程名称：一号装置", "编制单位：华东设计院",
                      "编制人：张三", "审核人：李四", "日期：2026年12月20日", "编制说明",
                      "依据 2000 年版定额与 GB 50856-2024 清单规范", "封头系数 1.6",
                      "图纸：管道布置图 PL-01"});
  // The sheet proper starts on the next page, under the typed date.
  EXPECT_EQ(Squeezed(cover).find(Squeezed("汇总（按类别和定额版本）")), std::string::npos) << cover;
  ExpectHolds(PdfText(path, 2), {"日期：2026年12月20日", "汇总（按类别和定额版本）"});
  ExpectHolds(PdfText(path, PdfPages(path)), {"编制：张三", "审核：李四", "日期：2026年12月20日"});

  // A list that names none of it has no cover: page 1 is the summary's.
  const QString plain = dir.filePath("plain.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(Sample(), QDate(2026, 12, 15), plain));
  ExpectHolds(PdfText(plain, 1), {"日期：2026-12-15", "汇总（按类别和定额版本）"});
  EXPECT_EQ(PdfPages(plain) + 1, PdfPages(path));
}
