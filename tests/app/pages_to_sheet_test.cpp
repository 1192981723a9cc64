#include <QAction>
#include <QTemporaryDir>
#include <string>

#include "../calculator/WindowTest.h"
#include "linelist/document/document.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/Tools.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetWindow.h"

namespace {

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
  const std::string path = dir.filePath("sheet.pdf").toStdString();
  // (On Windows, Qt's offscreen platform has no fonts to write it with: the
  // installed program's PDF is read back by the installer's test.)
  if (!support::HostToolsRun()) GTEST_SKIP() << "the PDF's text is read with pdftotext";
  // Its text is there as text in an embedded face: a reviewer searches and
  // copies it.
  EXPECT_NE(support::ReadFile(path).find("/FontFile2"), std::string::npos);
  const support::ProcessResult pdf = support::PdfText(path);
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  const std::string& text = pdf.out;
  for (const std::string& expected : {
           std::string("S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²"),
           std::string("结果：防腐面积 3.14 m²；绝热层外表面积 6.70 m²；绝热层体积 0.25 m³"),
           // The vessel page's figures (none ends in a zero) under its captions.
           "结果：设备防腐面积 " + TextOf(form1(), "LabeledEdit11") + " m²；设备绝热后表面积 " +
               TextOf(form1(), "LabeledEdit12") + " m²；设备绝热后体积 " +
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
