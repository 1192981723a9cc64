#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "windows/Application.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends a program it cannot give a window with a page of advice and an
// abort; the user gets one plain line instead.
void PlainFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    qtHandler(type, context, message);
    return;
  }
  std::fprintf(stderr, "tarvalin: cannot open a window: %s\n",
               qPrintable(message.section('\n', 0, 0)));
  std::_Exit(1);
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs("tarvalin: no display to open a window on (DISPLAY is not set); "
               "start it from a desktop session\n",
               stderr);
    return 1;
  }
  qtHandler = qInstallMessageHandler(PlainFatal);
  QApplication application(argc, argv);
  qInstallMessageHandler(qtHandler);

  tarvalin::Application windows;
  windows.ShowMainWindow();
  return application.exec();
}
