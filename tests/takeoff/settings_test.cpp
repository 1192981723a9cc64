#include "ui/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <atomic>
#include <chrono>
#include <thread>

#include "SheetTest.h"
#include "takeoff/Recovery.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetWindow.h"

// What the sheet remembers and keeps when the disk will not take it: no
// write waits for ever, and an edit that cannot be kept is said so.
namespace {

using namespace std::chrono_literals;

// A lock beside the settings that nobody can take or remove: what a full
// disk leaves under Windows (an empty lock file that the failed write still
// holds open), and Qt's own writer waits for ever to take it. Written all
// the same, at once.
TEST(KeptSettings, ALockBesideTheFileThatCannotBeTakenMakesNothingWait) {
  const QString file = QSettings(QSysInfo::productType() == "windows" ? QSettings::IniFormat
                                                                      : QSettings::NativeFormat,
                                 QSettings::UserScope, "Tarvalin", "tarvalin")
                           .fileName();
  const QString lock = file + ".lock";
  ASSERT_TRUE(QDir().mkpath(lock));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    {
      auto settings = tarvalin::UserSettings();
      settings.setValue("test/locked", 42);
    }
    done = true;
  });
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  if (!done) {
    writer.detach();  // waits for ever: the test can only say so
    FAIL() << "writing the settings waits for the lock beside them";
  }
  writer.join();
  QDir(lock).removeRecursively();
  auto settings = tarvalin::UserSettings();
  EXPECT_EQ(settings.value("test/locked").toInt(), 42);
}

// When no copy can be written, the sheet says so in its status bar until
// one is: a message that went by itself would leave the user believing
// the edits were safe.
TEST(KeptSettings, AnAutosaveThatCannotBeWrittenIsSaidUntilOneIs) {
  RecordingQuestions prompts;
  const QString folder = tarvalin::Recovery::Folder();
  QDir(folder).removeRecursively();
  // A file where the folder should be: nothing can be written there.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
  {
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  tarvalin::SheetWindow sheet;
  sheet.findChild<QTimer*>("AutosaveTimer")->setInterval(50);
  sheet.ShowSheet();
  sheet.AddLine({{"kind", "pipe"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}});
  const auto warning = [&] { return sheet.findChild<QLabel*>("AutosaveWarning"); };
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return warning() != nullptr && warning()->isVisible(); }, 5000));
  EXPECT_NE(warning()->text().indexOf("无法写入自动保存的副本"), -1)
      << warning()->text().toStdString();
  // Still there after other messages and further tries.
  sheet.statusBar()->showMessage("另一条消息", 10);
  QTest::qWait(300);
  EXPECT_TRUE(warning()->isVisible());

  QFile::remove(folder);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !warning()->isVisible(); }, 5000));
  EXPECT_EQ(QDir(folder).entryList({"*.csv"}).size(), 1);
  sheet.Model()->UndoStack()->setClean();
}

}  // namespace
