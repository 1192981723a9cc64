#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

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
  for (const char* caption : {"类型", "管道直径(mm)", "管道长度(m)", "绝热层厚度(mm)", "备注",
                              "工程名称", "汇总分档", "防腐面积(m2)", "错误"}) {
    EXPECT_NE(sheet.find(std::string("<t>") + caption + "</t>"), std::string::npos) << caption;
  }
  const auto holds = [&](const std::string& pattern) {
    return std::regex_search(sheet, std::regex(pattern));
  };
  EXPECT_TRUE(holds("<c r=\"B2\" t=\"inlineStr\"><is><t>007</t>")) << "a leading zero stays";
  EXPECT_TRUE(holds("<c r=\"C2\"><v>100</v></c>")) << "an input is a number";
  EXPECT_TRUE(holds("<c r=\"F2\" t=\"inlineStr\"><is><t>1.50</t>")) << "a trailing zero stays";
  EXPECT_TRUE(holds("<c r=\"B3\"><v>101</v></c>"));
  EXPECT_TRUE(holds("<c r=\"L2\" s=\"\\d+\"><v>3.14</v></c>")) << "a result is a number";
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

}  // namespace
