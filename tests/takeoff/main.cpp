#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // Also when CTest lists the tests at build time, where no display exists.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings, recent files and recovery copies go to a folder of this run's
  // own, unless a parent test process handed one down.
  QTemporaryDir home;
  if (std::getenv("TARVALIN_SHEET_TEST_HOME") == nullptr) {
    qputenv("TARVALIN_SHEET_TEST_HOME", home.path().toLocal8Bit().constData());
  }
  const QByteArray dir = qgetenv("TARVALIN_SHEET_TEST_HOME");
  qputenv("XDG_DATA_HOME", (dir + "/data").constData());
  qputenv("XDG_CONFIG_HOME", (dir + "/config").constData());
  // Where Windows has no XDG folders.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromLocal8Bit(dir + "/config"));
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
