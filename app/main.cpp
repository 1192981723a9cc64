#include <QApplication>
#include <QList>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Application.h"
#include "app/Chinese.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "platform/platform.h"

namespace {

QtMessageHandler qtHandler = nullptr;
struct Held {
  QtMsgType type;
  QString category, message;
};
QList<Held> held;

// While Qt looks for a window system its messages are held back: when it finds
// none, Qt would end with a page of plugin advice and an abort, and the user
// gets a plain line first, then what Qt found wrong, without the abort.
void HoldDuringStartUp(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    held.append({type, QString::fromUtf8(context.category), message});
    return;
  }
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  if (platform != nullptr && *platform != '\0') {
    std::fprintf(stderr, "tarvalin: cannot open a window through Qt's platform plugin '%s'\n",
                 platform);
  } else {
    std::fprintf(stderr,
                 "tarvalin: cannot open a window on display '%s'; is a desktop session running?\n",
                 display != nullptr ? display : "");
  }
  std::fputs("Qt says:\n", stderr);
  for (const Held& said : held) {
    if (said.type == QtDebugMsg || said.type == QtInfoMsg) continue;
    const QString line =
        said.category == "default" ? said.message : said.category + ": " + said.message;
    std::fprintf(stderr, "  %s\n", line.toLocal8Bit().constData());
  }
  for (const QString& line : message.split('\n', Qt::SkipEmptyParts)) {
    std::fprintf(stderr, "  %s\n", line.toLocal8Bit().constData());
  }
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // tarvalin --quit: what an installer runs to have a running Tarvalin close
  // before it replaces its files. No window of its own.
  if (argc == 2 && std::strcmp(argv[1], "--quit") == 0) {
    QCoreApplication application(argc, argv);
    return tarvalin::SingleInstance::AskToQuit(tarvalin::SingleInstance::UserFolder()) ? 0 : 1;
  }
  // Held while the program runs: how its installer knows it is running.
  platform::MarkRunning();
  platform::ReuseFreedMemory();
  // Writing a file needs Qt's fonts and no window: without a desktop, Qt's own
  // platform without a screen serves.
  const bool fileOnly = tarvalin::AsksForFile(argc, argv);
  if (fileOnly) {
    platform::UseParentConsole();
    // Messages in UTF-8 and with the line ends tarvalin-batch writes.
    platform::PrepareStandardStreams();
  }
  if (fileOnly && !platform::HasWindowSystem()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!platform::HasWindowSystem()) {
    std::fputs(
        "tarvalin: no display to open a window on (DISPLAY is not set); "
        "start it from a desktop session\n",
        stderr);
    return 1;
  }
  qtHandler = qInstallMessageHandler(HoldDuringStartUp);
  QApplication application(argc, argv);
  // Qt takes the user's locale for the C library too; a decimal comma there
  // would go into every number the workbook writer prints, and Excel refuses
  // such a file. The program's own texts follow its own rules, not this.
  std::setlocale(LC_NUMERIC, "C");
  qInstallMessageHandler(qtHandler);
  for (const Held& message : held) {
    const QByteArray category = message.category.toUtf8();
    qtHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, category.constData()),
              message.message);
  }
  held.clear();
  tarvalin::UseChinese();
  if (fileOnly) return tarvalin::WriteRequestedFile(QApplication::arguments());

  // tarvalin FILE.csv: the file manager's "open with" passes one line list.
  const QStringList files = QApplication::arguments().mid(1, 1);
  // A calculator already running in this session opens it instead.
  tarvalin::SingleInstance instance(tarvalin::SingleInstance::UserFolder());
  if (instance.Begin(files) == tarvalin::SingleInstance::Start::HandedOver) return 0;

  tarvalin::Application windows;
  QObject::connect(&instance, &tarvalin::SingleInstance::Requested, &instance,
                   [&windows](const QStringList& asked) { windows.TakeRequest(asked); });
  QObject::connect(&instance, &tarvalin::SingleInstance::QuitRequested, &instance,
                   [&windows] { windows.TakeQuit(); });
  windows.ShowMainWindow();
  windows.OfferRecovery();
  for (const QString& file : files) windows.OpenInSheet(file);
  return application.exec();
}
