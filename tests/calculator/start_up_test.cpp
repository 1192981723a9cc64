#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>

// The program itself, started where it cannot open a window.
namespace {

struct Outcome {
  int exitCode;
  std::string errors;
};

Outcome StartProgram(const QProcessEnvironment& environment) {
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(TARVALIN_EXE, {});
  EXPECT_TRUE(program.waitForFinished(20000));
  return {program.exitCode(), program.readAllStandardError().toStdString()};
}

TEST(StartUp, WithoutAWindowSystemSaysWhyInItsOwnWordsAndInQts) {
  struct Case {
    const char* name;
    const char *platform, *display;
    const char *ours, *qts;
  } cases[] = {
      {"unknown platform plugin", "no-such-platform", ":0",
       "tarvalin: cannot open a window through Qt's platform plugin 'no-such-platform'",
       "Could not find the Qt platform plugin \"no-such-platform\""},
      {"no X server", nullptr, ":9999", "tarvalin: cannot open a window on display ':9999'",
       "could not connect to display :9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    if (c.platform != nullptr) environment.insert("QT_QPA_PLATFORM", c.platform);
    environment.insert("DISPLAY", c.display);
    const Outcome run = StartProgram(environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(c.ours), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.qts), std::string::npos) << run.errors;
  }
}

TEST(StartUp, WithNoDisplayAtAllSaysSoPlainly) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
    environment.remove(name);
  const Outcome run = StartProgram(environment);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors,
            "tarvalin: no display to open a window on (DISPLAY is not set); start it from a "
            "desktop session\n");
}

}  // namespace
