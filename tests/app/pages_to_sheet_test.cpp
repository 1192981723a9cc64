#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <string>

#include "../calculator/WindowTest.h"
#include "linelist/document/document.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/Tools.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetModel.h"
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

// A traced pipe from the pipe page: asked whether its tracer goes in too, as a
// bare line of its own that is painted; both lines one undo step.
TEST_F(FromThePages, ATracedPipesTracerIsOfferedAsALineOfItsOwn) {
  tarvalin::SheetWindow* sheet = app->Sheet();
  const linelist::Document& document = sheet->Document();
  auto addTraced = [&] {
    ShowPipePage();
    Type(form1(), "LabeledEdit1", "100");
    Type(form1(), "LabeledEdit2", "10");
    Type(form1(), "LabeledEdit3", "50");
    Click(form1(), "BitBtn4");
    auto* single = form2()->findChild<QRadioButton*>("RadioButton1");
    QTest::mouseClick(single, Qt::LeftButton, {}, QPoint(8, single->height() / 2));
    Type(form2(), "LabeledEdit7", "25");
    Type(form2(), "LabeledEdit8", "15");
    Click(form2(), "BitBtn1");
    Click(form1(), "BitBtn9");
  };
  auto field = [&](std::size_t row, const char* column) {
    return document.Field(row, document.ColumnFor(column));
  };

  messages.choice = 0;  // 同时加入伴热管
  addTraced();
  ASSERT_EQ(document.RowCount(), 2u);
  std::vector<std::string> said = TakeMessages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            "choice: 这条管道有伴热管（1 根）。伴热管也要刷漆、计长度：是否同时把伴热管作为单独"
            "的行加入清单（不保温，厚度 0）？");
  EXPECT_EQ(field(0, "diameter"), "100");
  EXPECT_EQ(field(0, "tracing_diameter"), "25");
  EXPECT_EQ(field(1, "line"), "伴热管");
  EXPECT_EQ(field(1, "kind"), "管道");
  EXPECT_EQ(field(1, "diameter"), "25");
  EXPECT_EQ(field(1, "length"), "10");
  EXPECT_EQ(field(1, "thickness"), "0");
  EXPECT_EQ(field(1, "tracing_diameter"), "");
  EXPECT_EQ(field(1, "notes"), "伴热管，属直径 100、长 10 m 的管道");
  // π × 0.025 m × 10 m, and the pipe's own π × 0.1 m × 10 m beside it.
  EXPECT_EQ(document.ResultsOf(1).anticorrosionArea, "0.79");
  EXPECT_EQ(document.ResultsOf(0).anticorrosionArea, "3.14");
  EXPECT_EQ(document.ResultsOf(1).insulationVolume, "0");
  const std::vector<linelist::KindTotals> totals = document.Totals();
  ASSERT_FALSE(totals.empty());
  EXPECT_EQ(totals[0].lines, 2);
  EXPECT_EQ(totals[0].shown[0], "3.93");

  // One undo takes both away.
  sheet->Model()->UndoStack()->undo();
  EXPECT_EQ(document.RowCount(), 0u);

  messages.choice = 1;  // 只加入主管
  addTraced();
  ASSERT_EQ(document.RowCount(), 1u);
  EXPECT_EQ(field(0, "tracing_diameter"), "25");
  said = TakeMessages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("choice: ", 0), 0u) << said[0];

  // An untraced pipe asks nothing.
  sheet->Model()->UndoStack()->undo();
  Type(form1(), "LabeledEdit1", "100");
  Click(form1(), "BitBtn9");
  EXPECT_EQ(document.RowCount(), 1u);
  EXPECT_EQ(field(0, "tracing_diameter"), "");
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
