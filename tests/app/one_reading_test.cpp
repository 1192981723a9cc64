#include <gtest/gtest.h>

#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "../takeoff/SheetTest.h"
#include "support/Process.h"
#include "support/Tools.h"
#include "takeoff/SheetWindow.h"

// One file, three front ends: the sheet, tarvalin --pdf and tarvalin-batch
// read a list through the same reader, so they agree on what it means.
namespace {

struct Answer {
  int exitCode;
  std::string err;
};

Answer Batch(const std::vector<std::string>& arguments) {
  const support::ProcessResult run = support::RunProgram(TARVALIN_BATCH_EXE, arguments);
  return {run.exitCode, run.err};
}

Answer Pdf(const std::string& out, const std::string& list) {
  const support::ProcessResult run =
      support::RunProgram(TARVALIN_EXE, {"--pdf", out, list},
                          {.environment = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}}});
  std::string err = run.err;
  std::erase(err, '\r');  // a Windows console's line ends
  return {run.exitCode, err};
}

class OneReading : public testing::Test {
 protected:
  std::string Write(const char* name, const QByteArray& bytes) {
    return WriteFile(dir_, name, bytes).toStdString();
  }
  std::string PdfText(const std::string& pdf) {
    const support::ProcessResult run =
        support::RunProgram("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    std::string text = run.out;
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return text;
  }

  QTemporaryDir dir_;
  RecordingQuestions prompts_;
  tarvalin::SheetWindow sheet_;
};

// A line with more fields than its header names is an error of that line
// everywhere: computed by none, counted in no total, and its fields kept.
TEST_F(OneReading, ALineWiderThanItsHeaderIsAnErrorThatKeepsItsFields) {
  const std::string list = Write("wide.csv",
                                 "kind,diameter,length,thickness\n"
                                 "pipe,100,10,50\n"
                                 "pipe,100,10,50,extra\n"
                                 "pipe,100,10,50\n");
  const Answer batch = Batch({list, "-o", dir_.filePath("out.csv").toStdString()});
  EXPECT_EQ(batch.exitCode, 1);
  EXPECT_EQ(batch.err, list + ":3: (line): it has 5 fields, the header 4\n");
  const QByteArray out = ReadFile(dir_.filePath("out.csv"));
  // The extra field after the results, where a second reading finds it past
  // the header as well; the total is that of the two other lines.
  EXPECT_TRUE(
      out.contains("pipe,100,10,50,,,,,,,\"(line): it has 5 fields, the header 4\",extra\n"))
      << out.toStdString();
  EXPECT_TRUE(out.contains("pipe total,,,,,,,6.28,13.4,0.5,\n")) << out.toStdString();

  ASSERT_TRUE(sheet_.OpenFile(QString::fromStdString(list))) << prompts_.said.front();
  const linelist::Document& doc = sheet_.Document();
  EXPECT_EQ(doc.ErrorCount(), 1);
  EXPECT_EQ(doc.Field(1, 4), "extra");
  EXPECT_EQ(linelist::ErrorText(doc.ResultsOf(1), linelist::Language::Chinese),
            "整行：有 5 个字段，表头只有 4 个");
  ASSERT_EQ(doc.Totals().size(), 1u);
  EXPECT_EQ(doc.Totals()[0].shown[0], "6.28");
  // The sheet saves what the batch tool writes, so the file reads the same again.
  EXPECT_EQ(QByteArray::fromStdString(doc.CsvText()).replace("\r\n", "\n").mid(3), out);

  const std::string pdf = dir_.filePath("wide.pdf").toStdString();
  const Answer printed = Pdf(pdf, list);
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  if (!support::HostToolsRun()) return;
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("未能计算的行（1行，不计入合计）"), std::string::npos) << text;
  EXPECT_NE(text.find("有5个字段，表头只有4个"), std::string::npos) << text;
}

// Brackets that cannot be read do not stop a list anywhere: it is read, its
// summary lists each value on its own, each front end says so, and the text
// is kept for the user to mend.
TEST_F(OneReading, BracketsThatCannotBeReadAreSaidAndKept) {
  const std::string list = Write("brackets.csv",
                                 "kind,diameter,length,thickness,summary_brackets\n"
                                 "pipe,100,10,50,pipe d x\n");
  const std::string english =
      list +
      ":2: summary_brackets: 'pipe d x' is not a list of brackets like pipe d 57 108 t 40; the "
      "summary lists each value on its own\n";
  for (const char* out : {"out.csv", "out.xlsx"}) {
    SCOPED_TRACE(out);
    const Answer batch = Batch({list, "-o", dir_.filePath(out).toStdString()});
    EXPECT_EQ(batch.exitCode, 0);
    EXPECT_EQ(batch.err, english);
  }

  const Answer printed = Pdf(dir_.filePath("brackets.pdf").toStdString(), list);
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_EQ(printed.err, "tarvalin: “" + list +
                             "”第 2 行：汇总分档：“pipe d x”不是汇总分档（如 pipe d 57 108 t "
                             "40）；汇总按各数值分别列出\n");

  ASSERT_TRUE(sheet_.OpenFile(QString::fromStdString(list)));
  EXPECT_EQ(
      sheet_.statusBar()->currentMessage().toStdString(),
      "第 2 行：汇总分档：“pipe d x”不是汇总分档（如 pipe d 57 108 t 40）；汇总按各数值分别列出");
  EXPECT_TRUE(QByteArray::fromStdString(sheet_.Document().CsvText()).contains(",pipe d x,"));
}

// A list has one project name and one set of defaults: a later line that
// gives another is refused with its line by every front end, rather than
// dropped on saving or taken for that line's own.
TEST_F(OneReading, APropertyThatDiffersFurtherDownIsRefusedAtItsLine) {
  const std::string list = Write("projects.csv",
                                 "kind,diameter,length,thickness,工程名称\n"
                                 "pipe,100,10,50,一期工程\n"
                                 "pipe,100,10,50,\n"
                                 "pipe,100,10,50,二期工程\n");
  const Answer batch = Batch({list});
  EXPECT_EQ(batch.exitCode, 2);
  EXPECT_EQ(batch.err, list +
                           ":4: project: '二期工程' differs from the list's value on its first "
                           "line ('一期工程'); a list has one\n");

  const std::string reason =
      "第 4 行：工程名称：“二期工程”与第一行给出的值（“一期工程”）不同：一个清单只有一个";
  const Answer printed = Pdf(dir_.filePath("projects.pdf").toStdString(), list);
  EXPECT_EQ(printed.exitCode, 1);
  // The list named once, as the system writes its paths.
  const std::string native = QDir::toNativeSeparators(QString::fromStdString(list)).toStdString();
  EXPECT_EQ(printed.err, "tarvalin: 无法打开“" + native + "”：" + reason + "\n");
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("projects.pdf")));

  EXPECT_FALSE(sheet_.OpenFile(QString::fromStdString(list)));
  EXPECT_EQ(prompts_.said, std::vector<std::string>{"refused: 无法打开“projects.csv”：" + reason});
}

}  // namespace
