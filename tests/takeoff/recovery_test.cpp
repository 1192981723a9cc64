#include "takeoff/Recovery.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "SheetTest.h"
#include "takeoff/SheetWindow.h"
#include "ui/Questions.h"

namespace {

// Run by the test below in a process of its own: edits two sheets, waits for
// their autosaves, says so, and waits to be killed.
TEST(SheetRecovery, ChildEditsAndWaitsToBeKilled) {
  if (qEnvironmentVariableIsEmpty("TARVALIN_SHEET_CHILD")) GTEST_SKIP() << "run by KilledSheet";
  RecordingQuestions prompts;
  tarvalin::SheetWindow sheet;
  sheet.ShowSheet();
  sheet.AddLine({{"kind", "pipe"},
                 {"line", "P-1"},
                 {"diameter", "100"},
                 {"length", "10"},
                 {"thickness", "50"}});
  sheet.AddLine(
      {{"kind", "vessel"}, {"diameter", "1000"}, {"length", "3000"}, {"thickness", "50"}});
  tarvalin::SheetWindow second;
  second.AddLine({{"kind", "pipe"}, {"line", "S-1"}, {"diameter", "100"}, {"length", "10"}});
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return QDir(tarvalin::Recovery::Folder()).entryList({"*.csv"}).size() == 2; }, 15000));
  std::puts("AUTOSAVED");
  std::fflush(stdout);
  QTest::qWait(30000);
  FAIL() << "not killed";
}

TEST(SheetRecovery, AKilledProgramsSheetsAreOfferedAtTheNextStartAndRestored) {
  QDir(tarvalin::Recovery::Folder()).removeRecursively();
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TARVALIN_SHEET_CHILD", "1");
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=SheetRecovery.ChildEditsAndWaitsToBeKilled"});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray said;
  QElapsedTimer clock;
  clock.start();
  while (!said.contains("AUTOSAVED") && clock.elapsed() < 20000 &&
         child.state() == QProcess::Running) {
    child.waitForReadyRead(200);
    said += child.readAllStandardOutput();
  }
  ASSERT_TRUE(said.contains("AUTOSAVED")) << said.toStdString();
  // A running program's copies are its own, however long it has run.
  EXPECT_TRUE(tarvalin::Recovery::LeftBehind().empty());
  child.kill();  // SIGKILL, or TerminateProcess on Windows: no chance to clean up
  ASSERT_TRUE(child.waitForFinished());

  // The next start: the copy is offered, and turned into the sheet.
  RecordingQuestions prompts;
  {
    tarvalin::SheetWindow sheet;
    // Both are offered; the one of two lines is restored.
    int twoLines = 0;
    {
      const std::vector<tarvalin::Recovery::Left> left = tarvalin::Recovery::LeftBehind();
      ASSERT_EQ(left.size(), 2u);
      if (!ReadFile(left[0].csvPath).contains("P-1")) twoLines = 1;
    }  // let go, to be offered
    prompts.recovery = {{RecordingQuestions::Choice::Action::Restore, twoLines}};
    ASSERT_TRUE(sheet.OfferRecovery());
    ASSERT_EQ(prompts.said.size(), 1u);
    EXPECT_EQ(prompts.said[0].rfind("recovery: [未命名清单 | ", 0), 0u) << prompts.said[0];
    for (const char* lines : {" | 1]", " | 2]"}) {
      EXPECT_NE(prompts.said[0].find(lines), std::string::npos) << prompts.said[0];
    }
    ASSERT_EQ(sheet.Document().RowCount(), 2u);
    EXPECT_EQ(sheet.Document().Field(0, 1), "P-1");
    EXPECT_EQ(sheet.Document().ResultsOf(1).anticorrosionArea, "10.68");
    EXPECT_TRUE(sheet.IsModified());
    EXPECT_TRUE(sheet.isVisible());
    // The restored sheet is this program's to keep; the other copy is kept too.
    ASSERT_EQ(tarvalin::Recovery::LeftBehind().size(), 1u);
    EXPECT_TRUE(ReadFile(tarvalin::Recovery::LeftBehind()[0].csvPath).contains("S-1"));

    // Discarding it leaves no copy behind.
    prompts.unsaved = RecordingQuestions::Unsaved::Discard;
    EXPECT_TRUE(sheet.MayClose());
    EXPECT_EQ(QDir(tarvalin::Recovery::Folder()).entryList({"*.csv"}).size(), 1);
  }
  tarvalin::SheetWindow next;
  prompts.said.clear();
  EXPECT_FALSE(next.OfferRecovery());
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_TRUE(prompts.said[0].ends_with(" | 1]")) << prompts.said[0];
}

}  // namespace

// The real list of copies left behind: a copy of a list deep in folders shows
// its path cut in the middle, its time and line count in view beside it.
namespace {

TEST(RecoveryList, ALongPathLeavesItsTimeAndLineCountInView) {
  const QString path = "C:\\Users\\估算员\\" + QString("很长的工程资料文件夹\\").repeated(12) +
                       "一号装置管线清单.csv";
  bool looked = false;
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    look.stop();
    auto* table = dialog->findChild<QTableWidget*>("LeftBehind");
    ASSERT_NE(table, nullptr);
    const QHeaderView* header = table->horizontalHeader();
    const int viewport = table->viewport()->width();
    EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), viewport);
    EXPECT_GE(header->sectionSize(1),
              table->fontMetrics().horizontalAdvance("2027-01-03 10:00:00"));
    EXPECT_LT(header->sectionSize(0), table->fontMetrics().horizontalAdvance(path));
    EXPECT_EQ(table->item(0, 0)->toolTip(), path);
    EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
    looked = true;
    dialog->reject();
  });
  look.start();
  const tarvalin::Questions::Choice choice = tarvalin::Ask().AskRecovery(
      nullptr, "工程量清单", "以下工程量清单在程序意外结束时尚未保存。",
      {"文件", "自动保存于", "行数"}, {{path, "2027-01-03 10:00:00", "12"}});
  EXPECT_TRUE(looked);
  EXPECT_EQ(choice.action, tarvalin::Questions::Choice::Action::Later);
}

}  // namespace
