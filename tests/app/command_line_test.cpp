#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <regex>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/Tools.h"

namespace {

struct Ran {
  int exitCode;
  std::string err;
};

// tarvalin itself, as a script would run it: with no desktop at all.
Ran Tarvalin(const std::vector<std::string>& arguments) {
  const support::ProcessResult run = support::RunProgram(
      TARVALIN_EXE, arguments, {.environment = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}}});
  return {run.exitCode, run.err};
}

// The first bytes of a file: what it is, where its contents cannot be read back.
std::string Head(const std::string& path, qint64 length) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.read(length).toStdString() : std::string();
}

std::string Output(const std::string& program, const std::vector<std::string>& arguments) {
  const support::ProcessResult run = support::RunProgram(program, arguments);
  EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
  return run.out;
}

class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    QFile list(dir_.filePath("lines.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(
        "kind,line,diameter,length,thickness,heads,nozzles\n"
        "pipe,P-1,100,10,50,,\n"
        "vessel,V-1,1000,3000,50,1,500x200;100x150\n"
        "pipe,P-2,abc,10,50,,\n");
  }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

  QTemporaryDir dir_;
};

TEST_F(CommandLine, PdfWithoutAWindow) {
  const Ran run = Tarvalin({"--pdf", Path("sheet.pdf"), Path("lines.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Head(Path("sheet.pdf"), 5), "%PDF-");
  if (!support::HostToolsRun()) GTEST_SKIP() << "the PDF's text is read with pdftotext";
  std::string text = Output("pdftotext", {"-enc", "UTF-8", Path("sheet.pdf"), "-"});
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
  for (const char* expected :
       {"汇总（按类别和定额版本）", "1.管道P-1", "S1=π×L×d=π×10m×0.1m=3.14m²", "2.设备V-1",
        "Sn=0.610m²;Vn=0.028m³", "3.管道P-2", "未能计算的行（1行，不计入合计）", "编制："}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  const std::string info = Output("pdfinfo", {Path("sheet.pdf")});
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages:\\s+(\\d+)")));
  EXPECT_NE(text.find("共" + pages[1].str() + "页"), std::string::npos);
}

TEST_F(CommandLine, WorkbookWithoutAWindow) {
  const Ran run = Tarvalin({"--xlsx", Path("lines.xlsx"), Path("lines.csv")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Head(Path("lines.xlsx"), 2), "PK");
  if (!support::HostToolsRun()) GTEST_SKIP() << "the workbook's parts are read with unzip";
  const std::string sheet = Output("unzip", {"-p", Path("lines.xlsx"), "xl/worksheets/sheet1.xml"});
  for (const char* expected : {"<v>10.68</v>", "<v>12.64</v>", "管道合计"}) {
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected;
  }
}

// Under a locale whose numbers have a decimal comma the workbook still writes
// points, in its cells and its column widths: Excel cannot open "0,94".
TEST_F(CommandLine, WorkbookUnderADecimalCommaLocale) {
  if (!support::HostToolsRun()) GTEST_SKIP() << "the locale is made with localedef";
  const std::string locales = Path("locales");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(locales)));
  const support::ProcessResult made =
      support::RunProgram("localedef", {"-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"});
  if (made.exitCode != 0) GTEST_SKIP() << "no de_DE locale to make (Debian: locales)";
  const support::ProcessResult run =
      support::RunProgram(TARVALIN_EXE, {"--xlsx", Path("lines.xlsx"), Path("lines.csv")},
                          {.environment = {{"QT_QPA_PLATFORM", ""},
                                           {"DISPLAY", ""},
                                           {"LOCPATH", locales},
                                           {"LC_ALL", "de_DE.UTF-8"}}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string sheet = Output("unzip", {"-p", Path("lines.xlsx"), "xl/worksheets/sheet1.xml"});
  EXPECT_NE(sheet.find("<v>10.68</v>"), std::string::npos) << sheet;
  EXPECT_FALSE(std::regex_search(sheet, std::regex("<v>[^<]*,|width=\"[^\"]*,"))) << sheet;
}

// Whatever fails, the status says so, standard error says why, and no file
// is left.
TEST_F(CommandLine, FailuresSayWhyAndWriteNothing) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;
  } cases[] = {
      {"no such list", {"--pdf", Path("out.pdf"), Path("missing.csv")}, "无法打开“"},
      {"a folder that is not there", {"--pdf", Path("no/out.pdf"), Path("lines.csv")}, "无法写入“"},
      {"a workbook into a folder that is not there",
       {"--xlsx", Path("no/out.xlsx"), Path("lines.csv")},
       "无法写入“"},
      {"no list named", {"--pdf", Path("out.pdf")}, "用法：tarvalin --pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran run = Tarvalin(c.arguments);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"lines.csv"});
  }
}

}  // namespace
