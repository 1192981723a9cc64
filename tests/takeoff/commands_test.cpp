#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <regex>
#include <vector>

#include "SheetTest.h"
#include "support/Process.h"
#include "support/Tools.h"
#include "takeoff/PreviewDialog.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;

// The sheet's File menu holds the workbook, the PDF and printing; each asks
// where, adds its format's suffix, and says why a file cannot be written.
TEST(CalculationSheet, TheSheetsFileMenuExportsAndPrints) {
  QMainWindow window;
  linelist::Document document;
  document.SetProject("一号装置");
  document.InsertRows(0, {LineOf(document, {{Column::Kind, "管道"},
                                            {Column::Diameter, "100"},
                                            {Column::Length, "10"},
                                            {Column::Thickness, "50"}})});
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
  EXPECT_EQ(menu, (std::vector<QString>{"新建(&N)", "打开(&O)...", "最近打开的文件(&R)", "保存(&S)",
                                        "另存为(&A)...", "", "导出 Excel(&E)...",
                                        "导出计算书 PDF(&D)...", "页面设置(&U)...",
                                        "打印预览(&V)...", "打印计算书(&P)...", "", "关闭(&C)"}));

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
  EXPECT_EQ(refused.rfind(
                "refused: 无法写入“" + QDir::toNativeSeparators(answer).toStdString() + "”：", 0),
            0u)
      << refused;
  answer.clear();  // cancelled: nothing written, nothing said
  commands.ExportWorkbook();
  EXPECT_EQ(questions.said.size(), 3u);
  EXPECT_EQ(questions.said.back().rfind("save as: ", 0), 0u);
}

linelist::Document LongList(int lines) {
  linelist::Document document;
  std::vector<linelist::Line> rows;
  for (int i = 0; i < lines; ++i) {
    rows.push_back(LineOf(document, {{Column::Kind, "管道"},
                                     {Column::Diameter, std::to_string(50 + i % 500)},
                                     {Column::Length, "10"},
                                     {Column::Thickness, "50"}}));
  }
  document.InsertRows(0, std::move(rows));
  return document;
}

int PdfPages(const QString& path, std::string* size = nullptr) {
  const support::ProcessResult info = support::RunProgram("pdfinfo", {path.toStdString()});
  std::smatch found;
  if (size != nullptr && std::regex_search(info.out, found, std::regex("Page size:\\s+(.*)"))) {
    *size = found[1];
  }
  return std::regex_search(info.out, found, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(found[1])
                                                                            : -1;
}

// The pages the preview counts, once it has counted them all, opened through
// the seam for dialogs and shown as the user sees it; then closed.
int PreviewedPages(const tarvalin::SheetCommands& commands, RecordingQuestions& questions) {
  int previewed = -1;
  questions.answerDialog = [&](QDialog& dialog) {
    dialog.show();
    if (auto* shown = dynamic_cast<tarvalin::PreviewDialog*>(&dialog)) {
      QElapsedTimer waited;
      waited.start();
      while (!shown->Counted() && waited.elapsed() < 20000) QApplication::processEvents();
      previewed = shown->Pages();
    }
    dialog.reject();
    return dialog.result();
  };
  commands.preview->trigger();
  return previewed;
}

// 页面设置 is remembered from one run to the next and opens on what it
// remembers; the PDF and the preview are laid out on it: the preview shows
// the pages the PDF has.
TEST(CalculationSheet, ThePageSetUpIsRememberedAndUsedByPdfAndPreview) {
  QMainWindow window;
  const linelist::Document document = LongList(30);
  QTemporaryDir dir;
  const auto commands = [&] {
    return std::make_unique<tarvalin::SheetCommands>(
        &window,
        tarvalin::SheetCommands::Sheet{[&]() -> const linelist::Document& { return document; },
                                       [] { return QString(); }});
  };
  RecordingQuestions questions;
  commands()->pageSetup->trigger();  // 取消
  EXPECT_EQ(commands()->PageLayout().pageSize().id(), QPageSize::A4);
  questions.pageLayout = QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape,
                                     QMarginsF(20, 25, 20, 25), QPageLayout::Millimeter);
  commands()->pageSetup->trigger();
  questions.pageLayout.reset();
  const auto later = commands();
  later->pageSetup->trigger();  // opens on A3, 取消
  EXPECT_EQ(questions.said,
            (std::vector<std::string>{"page setup: 页面设置 A4", "page setup: 页面设置 A4",
                                      "page setup: 页面设置 A3"}));
  const QPageLayout kept = later->PageLayout();
  EXPECT_EQ(kept.pageSize().id(), QPageSize::A3);
  EXPECT_EQ(kept.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(kept.margins(QPageLayout::Millimeter), QMarginsF(20, 25, 20, 25));

  if (!support::HostToolsRun()) {
    later->SetPageLayout(calcsheet::DefaultPageLayout());
    GTEST_SKIP() << "the PDF's pages are read with pdfinfo";
  }
  questions.savePath = dir.filePath("a3.pdf");
  later->ExportPdf();
  std::string size;
  const int pages = PdfPages(questions.savePath, &size);
  EXPECT_NE(size.find("1191 x 842 pts (A3)"), std::string::npos) << size;  // lying

  questions.said.clear();
  const int previewed = PreviewedPages(*later, questions);
  EXPECT_EQ(questions.said, std::vector<std::string>{"dialog: 打印预览 - 计算书"});
  EXPECT_GT(pages, 1);
  EXPECT_EQ(previewed, pages);
  later->SetPageLayout(calcsheet::DefaultPageLayout());
}

// The preview, a printer of any resolution and the PDF break the sheet's
// lines and pages alike: on the printer's 1,200 dpi the sheet once took
// fewer pages than in the 300 dpi PDF, and so did the preview.
TEST(CalculationSheet, PreviewPrinterAndPdfShowTheSamePages) {
  if (!support::HostToolsRun()) GTEST_SKIP() << "the PDF's pages are read with pdfinfo";
  QMainWindow window;
  QTemporaryDir dir;
  const QDate date(2024, 5, 6);
  for (const int lines : {200, 700}) {
    SCOPED_TRACE(lines);
    const linelist::Document document = LongList(lines);
    const QString pdf = dir.filePath("sheet.pdf");
    ASSERT_TRUE(calcsheet::WritePdf(document, date, pdf));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageLayout(calcsheet::DefaultPageLayout());
    ASSERT_TRUE(calcsheet::Print(document, date, printer));

    const int pages = PdfPages(pdf);
    EXPECT_GT(pages, 10);
    EXPECT_EQ(PdfPages(dir.filePath("printed.pdf")), pages);
    const auto text = [](const QString& path) {
      return support::RunProgram("pdftotext", {"-layout", path.toStdString(), "-"}).out;
    };
    const std::string printed = text(dir.filePath("printed.pdf")), written = text(pdf);
    const auto differ =
        std::mismatch(printed.begin(), printed.end(), written.begin(), written.end());
    EXPECT_TRUE(printed == written) << "the printed text differs from the PDF's at "
                                    << std::string(differ.first, printed.end()).substr(0, 120);
    const tarvalin::SheetCommands commands(
        &window,
        {[&]() -> const linelist::Document& { return document; }, [] { return QString(); }});
    RecordingQuestions questions;
    EXPECT_EQ(PreviewedPages(commands, questions), pages);
  }
}

// 取消 in the progress dialog stops the PDF and the workbook with nothing
// written, not even a temporary file, and nothing to say.
TEST(CalculationSheet, CancellingAnExportLeavesNoFile) {
  QMainWindow window;
  const linelist::Document document = LongList(3000);
  QTemporaryDir dir;
  tarvalin::SheetCommands commands(&window,
                                   {[&]() -> const linelist::Document& { return document; },
                                    [&] { return dir.filePath("长清单.csv"); }});
  RecordingQuestions questions;
  for (QAction* action : {commands.exportPdf, commands.exportWorkbook}) {
    SCOPED_TRACE(action->objectName().toStdString());
    questions.said.clear();
    questions.savePath = dir.filePath(action == commands.exportPdf ? "out.pdf" : "out.xlsx");
    bool cancelled = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
      if (auto* progress = window.findChild<QProgressDialog*>()) {
        EXPECT_EQ(progress->findChild<QPushButton*>()->text(), "取消");
        progress->cancel();
        cancelled = true;
      }
    });
    press.start(1);
    action->trigger();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(questions.said.size(), 1u);  // where to write, and no more
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
  }
}

}  // namespace
