#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, where no display exists.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The sheet's settings and recovery copies stay in this run's own folder.
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData());
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
