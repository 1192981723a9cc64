#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, where no display exists.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Settings, recent files and recovery copies go to a folder of this run's
  // own, unless a parent test process handed one down.
  QTemporaryDir home;
  if (std::getenv("TARVALIN_SHEET_TEST_HOME") == nullptr) {
    setenv("TARVALIN_SHEET_TEST_HOME", home.path().toLocal8Bit().constData(), 1);
  }
  const QByteArray dir = qgetenv("TARVALIN_SHEET_TEST_HOME");
  setenv("XDG_DATA_HOME", (dir + "/data").constData(), 1);
  setenv("XDG_CONFIG_HOME", (dir + "/config").constData(), 1);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
