#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, where no display exists,
  // and under Wine, which passes no QT_ variable to a program.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The sheet's settings, recent files and recovery copies stay in this
  // run's own folder.
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
  // And the calculator started here finds no other but those it starts.
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  // Where Windows has no XDG folders.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + "/config");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
