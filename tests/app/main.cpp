#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, where no display exists.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The sheet's settings, recent files and recovery copies stay in this
  // run's own folder.
  QTemporaryDir home;
  setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
