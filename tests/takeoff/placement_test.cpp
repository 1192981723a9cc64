#include "ui/Placement.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "SheetTest.h"
#include "takeoff/SheetWindow.h"
#include "ui/Settings.h"

namespace {

using tarvalin::SheetWindow;

TEST(Placement, AFrameIsFittedToTheAvailableArea) {
  const QRect available(0, 30, 1280, 770);
  const struct {
    const char* name;
    QRect frame, fitted;
  } cases[] = {
      {"inside stays", {100, 100, 600, 400}, {100, 100, 600, 400}},
      {"off to the right and below comes back", {1000, 700, 600, 400}, {680, 400, 600, 400}},
      {"above and left of the screen comes in", {-300, -50, 600, 400}, {0, 30, 600, 400}},
      {"larger than the screen shrinks to it", {5000, 4000, 3000, 2000}, {0, 30, 1280, 770}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarvalin::FitInside(c.frame, available), c.fitted);
  }
}

// A first window takes most of the screen, centred, and no more than it: on
// a large screen the whole sheet shows, on a small or scaled one it fills it.
TEST(Placement, AFirstWindowTakesMostOfTheAvailableArea) {
  const QSize least(1008, 593);
  const struct {
    const char* name;
    QRect available, frame;
  } cases[] = {
      {"a 1600x1000 screen", {0, 0, 1600, 1000}, {80, 50, 1440, 900}},
      {"1920x1080 with a task bar", {0, 0, 1920, 1040}, {96, 52, 1728, 936}},
      {"a second screen to the right", {1920, 0, 2560, 1400}, {2048, 70, 2304, 1260}},
      {"1600x1000 at 150 %, no less than the least", {0, 0, 1066, 666}, {29, 33, 1008, 599}},
      {"smaller than the least", {0, 24, 800, 576}, {0, 24, 800, 576}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarvalin::FirstFrame(least, c.available), c.frame);
  }
}

TEST(Placement, TheSheetOpensWhereItWasAndAlwaysOnTheScreen) {
  RecordingQuestions prompts;
  {
    SheetWindow sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.move(30, 40);
    sheet.resize(700, 400);
    ASSERT_TRUE(sheet.close());
  }
  {
    SheetWindow sheet;
    EXPECT_EQ(sheet.pos(), QPoint(30, 40));
    EXPECT_EQ(sheet.size(), QSize(700, 400));
  }
  // Kept on a larger screen, or one since taken away.
  {
    tarvalin::Settings settings;
    settings.setValue("takeoff/window/pos", QPoint(5000, 4000));
    settings.setValue("takeoff/window/size", QSize(3000, 2000));
  }
  SheetWindow sheet;
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  const QRect available = sheet.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(sheet.frameGeometry()))
      << sheet.frameGeometry().x() << "," << sheet.frameGeometry().y() << " "
      << sheet.frameGeometry().width() << "x" << sheet.frameGeometry().height();
  sheet.close();
}

TEST(Placement, RecentFilesOfOneNameShowTheirFolders) {
  RecordingQuestions prompts;
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("project-a");
  QDir(dir.path()).mkpath("project-b");
  const QByteArray list = "kind,line,diameter,length,thickness\r\npipe,P-1,100,10,50\r\n";
  const QString a = WriteFile(dir, "project-a/list.csv", list);
  const QString b = WriteFile(dir, "project-b/list.csv", list);
  SheetWindow sheet;
  ASSERT_TRUE(sheet.OpenFile(a));
  ASSERT_TRUE(sheet.OpenFile(b));
  QStringList shown;
  for (QMenu* menu : sheet.findChildren<QMenu*>()) {
    if (!menu->title().startsWith("最近打开")) continue;
    for (QAction* action : menu->actions().mid(0, 2)) shown << action->text();
  }
  EXPECT_EQ(shown,
            QStringList({"list.csv — " + QDir::toNativeSeparators(dir.filePath("project-b")),
                         "list.csv — " + QDir::toNativeSeparators(dir.filePath("project-a"))}));
}

}  // namespace
