#include "takeoff/Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "SheetTest.h"
#include "takeoff/SheetWindow.h"

namespace {

// Run by the test below in a process of its own: edits a sheet, waits for the
// autosave, says so, and waits to be killed.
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
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return QDir(tarvalin::Recovery::Folder()).entryList({"*.csv"}).size() == 1; }, 15000));
  std::puts("AUTOSAVED");
  std::fflush(stdout);
  QTest::qWait(30000);
  FAIL() << "not killed";
}

TEST(SheetRecovery, AKilledProgramsSheetIsOfferedAtTheNextStartAndRestored) {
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
  child.kill();  // SIGKILL, or TerminateProcess on Windows: no chance to clean up
  ASSERT_TRUE(child.waitForFinished());

  // The next start: the copy is offered, and turned into the sheet.
  RecordingQuestions prompts;
  {
    tarvalin::SheetWindow sheet;
    ASSERT_TRUE(sheet.OfferRecovery());
    EXPECT_EQ(prompts.said, std::vector<std::string>{"restore"});
    ASSERT_EQ(sheet.Document().RowCount(), 2u);
    EXPECT_EQ(sheet.Document().Field(0, 1), "P-1");
    EXPECT_EQ(sheet.Document().ResultsOf(1).anticorrosionArea, "10.68");
    EXPECT_TRUE(sheet.IsModified());
    EXPECT_TRUE(sheet.isVisible());
    // Nothing is offered twice; the restored sheet is this program's to keep.
    EXPECT_TRUE(tarvalin::Recovery::LeftBehind().empty());

    // Discarding it leaves no copy behind.
    prompts.unsaved = RecordingQuestions::Unsaved::Discard;
    EXPECT_TRUE(sheet.MayClose());
    EXPECT_TRUE(QDir(tarvalin::Recovery::Folder()).entryList({"*.csv"}).isEmpty());
  }
  tarvalin::SheetWindow next;
  EXPECT_FALSE(next.OfferRecovery());
}

}  // namespace
