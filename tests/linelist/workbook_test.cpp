#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/file/writers.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/Tools.h"

// The workbook an estimator sums in Excel: numbers as numbers wherever the
// text reads back the same, Chinese captions, a sheet named after the
// project and the summary beside it. Read back from its XML with unzip.
namespace {

namespace fs = std::filesystem;

std::string Unzipped(const fs::path& book, const char* member) {
  const support::ProcessResult unzip = support::ZipMember(book, member);
  EXPECT_EQ(unzip.exitCode, 0) << member << ": " << unzip.err;
  return unzip.out;
}

TEST(Workbook, ATextBecomesANumberOnlyWhenItReadsBackTheSame) {
  struct Case {
    const char* text;
    bool number;
  } cases[] = {
      {"100", true},
      {"-57.5", true},
      {"0.25", true},
      {"0", true},
      {"123456789012345", true},
      {"0.000123456789012345", true},
      {"007", false},
      {"1.50", false},
      {"1234567890123456", false},
      {"25,5", false},
      {"+5", false},
      {" 5", false},
      {"1e3", false},
      {"-0", false},
      {".5", false},
      {"5.", false},
      {"P-101", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = linelist::PlainNumber(c.text);
    EXPECT_EQ(value.has_value(), c.number);
    if (value) EXPECT_EQ(*value, std::stod(c.text));
  }
}

// Each number a workbook holds is the double nearest to the figure the sheet
// shows, and its text in the XML is that figure, not the 16 digits
// libxlsxwriter prints (0.9399999999999999 for 0.94), which a program that
// imports the text would take.
TEST(Workbook, ANumberIsStoredAsTheFigureShown) {
  if (!support::HostToolsRun()) GTEST_SKIP() << "the workbook's parts are read with unzip";
  struct Case {
    const char* text;  // as shown, with the writer's separator
    char separator;
    bool quantity;  // a result, or an input taken as a number (PlainNumber)
    const char* stored;
  } cases[] = {
      {"0.94", '.', true, "0.94"},
      {"8.8", '.', true, "8.8"},
      {"9.11", '.', true, "9.11"},
      {"0.07", '.', true, "0.07"},
      {"74.29", '.', true, "74.29"},
      {"85.04", '.', true, "85.04"},
      {"0.815", '.', true, "0.815"},
      {"88.9", '.', true, "88.9"},
      {"-0.07", '.', true, "-0.07"},
      {"0.009", '.', true, "0.009"},
      {"1234567.89", '.', true, "1234567.89"},
      {"123456789012.35", '.', true, "123456789012.35"},
      // Fifteen digits, where the extended value rounded again to a double
      // is the neighbour of the nearest.
      {"9.86193113968974", '.', true, "9.86193113968974"},
      {"8948292.20547185", '.', true, "8948292.20547185"},
      {"100000", '.', true, "100000"},
      {"0.0001", '.', true, "0.0001"},
      {"0.00001", '.', true, "1E-05"},  // beyond %G's fixed range, as before
      {"0", '.', true, "0"},
      {"0,94", ',', true, "0.94"},
      {"74,29", ',', true, "74.29"},
      {"0.07", '.', false, "0.07"},
      {"0.000123456789012345", '.', false, "0.000123456789012345"},
  };
  support::TempDir temp("workbook");
  for (const char separator : {'.', ','}) {
    const fs::path book = temp / (separator == '.' ? "point.xlsx" : "comma.xlsx");
    std::vector<const Case*> written;
    {
      linelist::XlsxWriter writer(book.string(), separator);
      writer.Row(std::array<linelist::Cell, 1>{linelist::Cell{"value"}},
                 linelist::RowStyle::Header);
      for (const Case& c : cases) {
        if (c.separator != separator) continue;
        writer.Row(std::array<linelist::Cell, 1>{linelist::Cell{c.text, c.quantity, 2}},
                   linelist::RowStyle::Body);
        written.push_back(&c);
      }
      // A total's value kept beside its formula.
      linelist::Cell total{"=SUM(A2:A3)", false, 2};
      total.formula = true;
      total.value = separator == '.' ? "9.72" : "9,72";
      writer.Row(std::array<linelist::Cell, 1>{total}, linelist::RowStyle::Totals);
      writer.Finish();
    }
    const std::string sheet = Unzipped(book, "xl/worksheets/sheet1.xml");
    for (std::size_t i = 0; i < written.size(); ++i) {
      SCOPED_TRACE(written[i]->text);
      const std::string at = "<c r=\"A" + std::to_string(i + 2) + "\"";
      const std::size_t cell = sheet.find(at);
      ASSERT_NE(cell, std::string::npos) << sheet;
      const std::size_t value = sheet.find("<v>", cell);
      ASSERT_LT(value, sheet.find("</c>", cell)) << "a number, not a text";
      EXPECT_EQ(sheet.substr(value, sheet.find("</v>", value) - value + 4),
                std::string("<v>") + written[i]->stored + "</v>");
    }
    EXPECT_NE(sheet.find("<f>SUM(A2:A3)</f><v>9.72</v>"), std::string::npos) << sheet;
  }
}

TEST(Workbook, AWorksheetIsNamedAfterTheProjectAsExcelAllows) {
  struct Case {
    const char* project;
    const char* name;
  } cases[] = {
      {"一号装置", "一号装置"},
      {"A/B:[C]*?\\D", "ABCD"},
      {" 'quoted' ", "quoted"},
      {"", "清单"},
      {"[]:*?", "清单"},
      {"History", "清单"},
      {"汇总", "清单"},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
      {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz01234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    EXPECT_EQ(linelist::WorksheetName(c.project), c.name);
  }
}

TEST(Workbook, TheSheetsExportHoldsNumbersCaptionsAndTheSummary) {
  if (!support::HostToolsRun()) GTEST_SKIP() << "the workbook's parts are read with unzip";
  support::TempDir temp("workbook");
  const fs::path list = temp / "list.csv";
  support::WriteFile(list,
                     "kind,line,diameter,length,thickness,notes,project,summary_brackets\n"
                     "pipe,007,100,10,50,1.50,装置/一,pipe d 100\n"
                     "pipe,101,219,10,50,,,\n"
                     "pipe,P-3,57,1o,50,,,\n");
  const linelist::Document document = linelist::Document::Read(list.string(), '.');
  const fs::path book = temp / "book.xlsx";
  linelist::WriteWorkbook(document, book.string());

  const std::string workbook = Unzipped(book, "xl/workbook.xml");
  EXPECT_NE(workbook.find("<sheet name=\"装置一\" sheetId=\"1\""), std::string::npos) << workbook;
  EXPECT_NE(workbook.find("<sheet name=\"汇总\" sheetId=\"2\""), std::string::npos) << workbook;

  const std::string sheet = Unzipped(book, "xl/worksheets/sheet1.xml");
  // A length in m over pipes and in mm over vessels says so; the outer
  // diameter each line was computed with is beside its diameter.
  for (const char* caption :
       {"类型", "直径(mm)", "外径(mm)", "长度（管道 m／设备 mm）", "绝热层厚度(mm)", "备注",
        "工程名称", "汇总分档", "防腐面积(m2)", "错误"}) {
    EXPECT_NE(sheet.find(std::string("<t>") + caption + "</t>"), std::string::npos) << caption;
  }
  const auto holds = [&](const std::string& pattern) {
    return std::regex_search(sheet, std::regex(pattern));
  };
  EXPECT_TRUE(holds("<c r=\"B2\" t=\"inlineStr\"><is><t>007</t>")) << "a leading zero stays";
  EXPECT_TRUE(holds("<c r=\"C2\"><v>100</v></c>")) << "an input is a number";
  EXPECT_TRUE(holds("<c r=\"D2\"><v>100</v></c>")) << "the outer diameter";
  EXPECT_TRUE(holds("<t>管道 直径 100</t>")) << "the summary's brackets in Chinese";
  EXPECT_TRUE(holds("<c r=\"G2\" t=\"inlineStr\"><is><t>1.50</t>")) << "a trailing zero stays";
  EXPECT_TRUE(holds("<c r=\"B3\"><v>101</v></c>"));
  EXPECT_TRUE(holds("<c r=\"M2\" s=\"\\d+\"><v>3.14</v></c>")) << "a result is a number";
  // The totals are sums the spreadsheet keeps up to date, each with its
  // value as the program shows it.
  EXPECT_TRUE(holds("<c r=\"A5\" s=\"\\d+\" t=\"inlineStr\"><is><t>管道合计</t>"));
  EXPECT_TRUE(
      holds("<c r=\"M5\" s=\"\\d+\"><f>SUMIF\\(\\$A\\$2:\\$A\\$4,\"=pipe\",M\\$2:M\\$4\\)"
            "</f><v>10.02</v></c>"))
      << sheet;
  EXPECT_TRUE(holds("<t>长度（管道 m／设备 mm）：“1o”不是有效的数字</t>"))
      << "the error in Chinese";
  EXPECT_TRUE(holds("<pane ySplit=\"1\"[^>]*state=\"frozen\"/>"));
  EXPECT_TRUE(holds("<cols><col min=\"1\" max=\"1\" width=\"[0-9.]+\"")) << "widths fitted";

  const std::string summary = Unzipped(book, "xl/worksheets/sheet2.xml");
  for (const char* text : {"<t>直径(mm)</t>", "<t>行数</t>", "<t>管道</t>", "<t>≤100</t>",
                           "<t>&gt;100</t>", "<v>3.14</v>", "<v>6.88</v>"}) {
    EXPECT_NE(summary.find(text), std::string::npos) << text << "\n" << summary;
  }
}

// DN sizes are text as typed, with the outer diameter each was computed
// with beside them as a number, so a spreadsheet sorts and sums by it; a
// kind named two ways is summed by both.
TEST(Workbook, DnSizesHaveTheirOuterDiameterBesideThemAndTotalsSumByKind) {
  if (!support::HostToolsRun()) GTEST_SKIP() << "the workbook's parts are read with unzip";
  support::TempDir temp("workbook");
  const fs::path list = temp / "list.csv";
  support::WriteFile(list,
                     "kind,line,diameter,length,thickness,pipe_series\n"
                     "pipe,P-1,DN50,10,50,iso\n"
                     "管道,P-2,DN 100,10,50,\n"
                     "pipe,P-3,88.9,10,50,\n"
                     "vessel,V-1,1000,3000,50,\n");
  const linelist::Document document = linelist::Document::Read(list.string(), '.');
  const fs::path book = temp / "book.xlsx";
  linelist::WriteWorkbook(document, book.string());
  const std::string sheet = Unzipped(book, "xl/worksheets/sheet1.xml");
  const auto holds = [&](const std::string& pattern) {
    return std::regex_search(sheet, std::regex(pattern));
  };
  EXPECT_TRUE(holds("<c r=\"C2\" t=\"inlineStr\"><is><t>DN50</t></is></c><c r=\"D2\"><v>60.3</v>"))
      << sheet;
  EXPECT_TRUE(holds("<c r=\"D3\"><v>114.3</v>")) << sheet;
  EXPECT_TRUE(holds("<c r=\"D4\"><v>88.9</v>")) << sheet;
  EXPECT_TRUE(holds("<c r=\"D5\"><v>1000</v>")) << sheet;
  const linelist::KindTotals pipes = document.Totals().front();
  ASSERT_EQ(pipes.kind, linelist::Kind::Pipe);
  EXPECT_TRUE(
      holds("<c r=\"K6\" s=\"\\d+\"><f>SUMIF\\(\\$A\\$2:\\$A\\$5,\"=pipe\",K\\$2:K\\$5\\)\\+"
            "SUMIF\\(\\$A\\$2:\\$A\\$5,\"=管道\",K\\$2:K\\$5\\)</f><v>" +
            pipes.shown[0] + "</v></c>"))
      << sheet;
  EXPECT_TRUE(
      holds("<c r=\"K7\" s=\"\\d+\"><f>SUMIF\\(\\$A\\$2:\\$A\\$5,\"=vessel\",K\\$2:K\\$5\\)"
            "</f><v>10.68</v></c>"))
      << sheet;
}

// The bill on two worksheets of its own, as a pricing suite imports them:
// 表-08's columns under the 工程名称 row, each item's features one wrapped
// cell, quantities as numbers, 合价 a formula left empty until 综合单价 is
// filled in; and the norm quantities under each item.
TEST(Workbook, TheBillAndItsNormQuantitiesHaveWorksheetsOfTheirOwn) {
  if (!support::HostToolsRun()) GTEST_SKIP() << "the workbook's parts are read with unzip";
  support::TempDir temp("workbook");
  const linelist::Document document =
      linelist::Document::Read(std::string(TARVALIN_FIXTURES) + "/project.csv", '.');
  const fs::path book = temp / "book.xlsx";
  linelist::WriteWorkbook(document, book.string());

  const std::string workbook = Unzipped(book, "xl/workbook.xml");
  EXPECT_NE(workbook.find("<sheet name=\"分部分项工程量清单\" sheetId=\"3\""), std::string::npos);
  EXPECT_NE(workbook.find("<sheet name=\"定额工程量\" sheetId=\"4\""), std::string::npos);

  const std::string bill = Unzipped(book, "xl/worksheets/sheet3.xml");
  const auto holds = [](const std::string& xml, const std::string& pattern) {
    return std::regex_search(xml, std::regex(pattern));
  };
  EXPECT_TRUE(holds(bill, "<c r=\"A1\" t=\"inlineStr\"><is><t>工程名称：罐区管线</t>"));
  std::string header;
  for (const char* caption : {"序号", "项目编码", "项目名称", "项目特征描述", "计量单位", "工程量",
                              "综合单价", "合价", "其中：暂估价"}) {
    header += std::string("<c r=\"[A-I]2\" s=\"\\d+\" t=\"inlineStr\"><is><t>") + caption +
              "</t></is></c>";
  }
  EXPECT_TRUE(holds(bill, header)) << "表-08's columns in order";
  EXPECT_TRUE(holds(bill, "<pane ySplit=\"2\"[^>]*state=\"frozen\"/>")) << "title and header";
  EXPECT_TRUE(
      holds(bill, "<c r=\"A3\"><v>1</v></c><c r=\"B3\" t=\"inlineStr\"><is><t>031201001001</t>"))
      << "the code stays text";
  std::smatch wrapped;
  ASSERT_TRUE(std::regex_search(
      bill, wrapped,
      std::regex("<c r=\"D3\" s=\"(\\d+)\" "
                 "t=\"inlineStr\"><is><t>1.除锈级别：St2\n2.油漆品种：红丹防锈漆、调和漆\n"
                 "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍、调和漆2遍\n4.管道外径：Φ108</t>")));
  EXPECT_TRUE(holds(bill, "<c r=\"F3\" s=\"\\d+\"><v>150.01</v></c>")) << "a number";
  EXPECT_TRUE(holds(bill, "<c r=\"H3\" t=\"str\"><f>IF\\(G3=\"\",\"\",F3\\*G3\\)</f><v></v></c>"))
      << "合价 waits for its price";
  EXPECT_FALSE(holds(bill, "<c r=\"[GI](?!2\")\\d+\"")) << "the money columns are empty";
  EXPECT_TRUE(holds(bill, "<c r=\"F16\" s=\"\\d+\"><v>146.96</v></c>"));
  const std::string styles = Unzipped(book, "xl/styles.xml");
  std::size_t xf = styles.find("<cellXfs");
  for (int i = 0; i <= std::stoi(wrapped[1]); ++i) xf = styles.find("<xf ", xf + 1);
  EXPECT_NE(styles.substr(xf, styles.find("</xf>", xf) - xf).find("wrapText=\"1\""),
            std::string::npos);

  const std::string norm = Unzipped(book, "xl/worksheets/sheet4.xml");
  for (const char* text :
       {"<t>定额工程量</t>", "<t>031201001001</t>", "<t>管道刷油 红丹防锈漆 第一遍</t>",
        "<t>10m²</t>", "<t>管道绝热 岩棉管壳 Φ108 δ50mm</t>"}) {
    EXPECT_NE(norm.find(text), std::string::npos) << text;
  }
  EXPECT_TRUE(holds(norm, "<c r=\"F4\" s=\"\\d+\"><v>5.09</v></c>")) << "50.90 m² in 10 m²";
  EXPECT_TRUE(holds(norm, "<c r=\"A3\" s=\"\\d+\"><v>1</v></c><c r=\"B3\""))
      << "序号 a number, in its item's bold";
  EXPECT_TRUE(holds(norm, "<c r=\"A\\d+\" s=\"\\d+\"><v>2</v></c>"));

  // Figures libxlsxwriter would write with a tail, a line's and a total's.
  const std::string lines = Unzipped(book, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(holds(lines, "<c r=\"AD2\" s=\"\\d+\"><v>69.49</v></c>")) << lines;
  EXPECT_TRUE(holds(lines, "<c r=\"AC15\" s=\"\\d+\"><f>SUMIF\\([^<]*\\)</f><v>90.51</v></c>"))
      << lines;
}

}  // namespace
