#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/SingleInstance.h"
#include "ui/Settings.h"

namespace {

using tarvalin::SingleInstance;
using Start = SingleInstance::Start;
using namespace std::chrono_literals;

// A later start of the program, in a thread of its own as it would be in a
// process of its own, while this thread runs the first's event loop.
Start StartAgain(const QString& folder, const QStringList& files) {
  Start start = Start::Alone;
  std::unique_ptr<QThread> later(QThread::create([&] {
    SingleInstance second(folder, 10s);
    start = second.Begin(files);
  }));
  later->start();
  while (!later->wait(10)) QCoreApplication::processEvents();
  return start;
}

QStringList Inbox(const QString& folder) {
  return QDir(SingleInstance::InboxOf(folder)).entryList(QDir::Files | QDir::Hidden);
}

class SingleInstanceTest : public testing::Test {
 protected:
  QString Folder() const { return dir_.filePath("instance"); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, LaterStartsHandTheirFilesToTheFirst) {
  SingleInstance first(Folder());
  ASSERT_EQ(first.Begin({}), Start::First);
  QSignalSpy requested(&first, &SingleInstance::Requested);
  const struct {
    const char* name;
    QStringList given, received;
  } cases[] = {
      {"nothing: the first shows itself", {}, {}},
      {"a name relative to where it started",
       {"lines.csv"},
       {QDir::current().absoluteFilePath("lines.csv")}},
      {"two lists with Chinese names and spaces",
       {Path("工程量 清单.csv"), Path("第二份.csv")},
       {Path("工程量 清单.csv"), Path("第二份.csv")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    requested.clear();
    EXPECT_EQ(StartAgain(Folder(), c.given), Start::HandedOver);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toStringList(), c.received);
    EXPECT_EQ(Inbox(Folder()), QStringList());
  }
}

// A lock nobody holds any more is taken over, and the program that took it
// serves the next start.
TEST_F(SingleInstanceTest, ALockLeftBehindIsTakenOver) {
  const struct {
    const char* name;
    qint64 pid;
  } cases[] = {
      // Larger than any process id Linux or Windows hands out.
      {"by a program that is gone", 0x7ffffff0},
      // A container restarted: the same id, and Qt would take it for ours.
      {"by an earlier program with this one's id", QCoreApplication::applicationPid()},
  };
  // A lock as Qt writes it here (process, program, machine), for another process.
  QByteArray written;
  {
    QLockFile sample(Path("sample.lock"));
    ASSERT_TRUE(sample.tryLock(0));
    QFile read(Path("sample.lock"));
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    written = read.readAll();
  }
  ASSERT_TRUE(written.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
  ASSERT_TRUE(QDir().mkpath(Folder()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile left(SingleInstance::LockOf(Folder()));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QByteArray::number(c.pid) + written.mid(written.indexOf('\n')));
    left.close();

    SingleInstance first(Folder());
    ASSERT_EQ(first.Begin({}), Start::First);
    QSignalSpy requested(&first, &SingleInstance::Requested);
    EXPECT_EQ(StartAgain(Folder(), {Path("a.csv")}), Start::HandedOver);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toStringList(), QStringList{Path("a.csv")});
  }
}

// What an installer runs before replacing the program: the running one is
// asked to close, and nobody running is no failure.
TEST_F(SingleInstanceTest, AQuitRequestReachesTheRunningProgram) {
  EXPECT_TRUE(SingleInstance::AskToQuit(Folder(), 200ms));
  EXPECT_EQ(Inbox(Folder()), QStringList());

  SingleInstance first(Folder());
  ASSERT_EQ(first.Begin({}), Start::First);
  QSignalSpy quit(&first, &SingleInstance::QuitRequested);
  QSignalSpy requested(&first, &SingleInstance::Requested);
  bool taken = false;
  std::unique_ptr<QThread> asking(
      QThread::create([&] { taken = SingleInstance::AskToQuit(Folder(), 10s); }));
  asking->start();
  while (!asking->wait(10)) QCoreApplication::processEvents();
  EXPECT_TRUE(taken);
  EXPECT_EQ(quit.size(), 1);
  EXPECT_EQ(requested.size(), 0);
  EXPECT_EQ(Inbox(Folder()), QStringList());

  // A running program that does not answer: the request is withdrawn.
  std::unique_ptr<QThread> unanswered(
      QThread::create([&] { taken = SingleInstance::AskToQuit(Folder(), 300ms); }));
  unanswered->start();
  ASSERT_TRUE(unanswered->wait(10000));
  EXPECT_FALSE(taken);
  EXPECT_EQ(Inbox(Folder()), QStringList());
  EXPECT_FALSE(quit.wait(1500));
}

// A first that does not answer in time: the later start withdraws its
// request and opens its file itself, once.
TEST_F(SingleInstanceTest, ARequestNotTakenInTimeIsWithdrawn) {
  const struct {
    const char* name;
    bool firstEnds;
    Start later;
  } cases[] = {
      {"the first hangs: the later one runs beside it", false, Start::Alone},
      {"the first ended meanwhile: the later one takes its place", true, Start::First},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto first = std::make_unique<SingleInstance>(Folder());
    ASSERT_EQ(first->Begin({}), Start::First);
    QSignalSpy requested(first.get(), &SingleInstance::Requested);
    std::unique_ptr<QThread> later(QThread::create([&] {
      SingleInstance second(Folder(), 500ms);
      EXPECT_EQ(second.Begin({Path("a.csv")}), c.later);
    }));
    later->start();
    // Its request waits in the inbox; meanwhile the first runs no event loop.
    QElapsedTimer waited;
    waited.start();
    while (Inbox(Folder()).isEmpty() && waited.elapsed() < 10000) QThread::msleep(2);
    if (c.firstEnds) first.reset();
    ASSERT_TRUE(later->wait(10000));
    EXPECT_EQ(Inbox(Folder()), QStringList());
    if (first) {
      // The first comes round: nothing left for it to open a second time.
      EXPECT_FALSE(requested.wait(1500));
    }
  }
}

// Whatever else lands in the inbox is removed unopened, and a good request
// after it is still served.
TEST_F(SingleInstanceTest, WhatIsNotARequestIsDropped) {
  SingleInstance first(Folder());
  ASSERT_EQ(first.Begin({}), Start::First);
  QSignalSpy requested(&first, &SingleInstance::Requested);
  const QByteArray header = "tarvalin open\n";
  const QByteArray path = Path("a.csv").toUtf8();
  const struct {
    const char* name;
    QByteArray bytes;
    bool old = false;
  } cases[] = {
      {"no first line of ours", path + "\n"},
      {"not UTF-8", header + path + "\xff\xfe.csv\n"},
      {"a relative name", header + "a.csv\n"},
      {"an empty line", header + path + "\n\n"},
      {"cut short", header + path},
      {"a NUL", header + path + QByteArray(1, '\0') + "\n"},
      {"a carriage return", header + path + "\r\n"},
      {"too long", header + path + QByteArray(70000, 'a') + "\n"},
      {"left by a start killed while it waited", header + path + "\n", true},
  };
  const QString inbox = SingleInstance::InboxOf(Folder());
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    requested.clear();
    const QString name = QString("%1/bad-%2.request").arg(inbox).arg(++n);
    QSaveFile bad(name);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(c.bytes);
    ASSERT_TRUE(bad.commit());
    if (c.old) {
      QFile stamp(name);
      ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
      ASSERT_TRUE(stamp.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                                    QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(StartAgain(Folder(), {Path("good.csv")}), Start::HandedOver);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toStringList(), QStringList{Path("good.csv")});
    EXPECT_EQ(Inbox(Folder()), QStringList());
  }
}

// A folder whose name holds a '%' and a digit (a Windows user named
// "h%1x") serves as any other.
TEST_F(SingleInstanceTest, AFolderNamedWithAPercentAndADigitServes) {
  const QString folder = dir_.filePath("h%1x/instance");
  SingleInstance first(folder);
  ASSERT_EQ(first.Begin({}), Start::First);
  QSignalSpy requested(&first, &SingleInstance::Requested);
  EXPECT_EQ(StartAgain(folder, {Path("a.csv")}), Start::HandedOver);
  ASSERT_EQ(requested.size(), 1);
  EXPECT_EQ(requested.at(0).at(0).toStringList(), QStringList{Path("a.csv")});
}

// An inbox removed while the first runs (by a cleaner of old files) or put
// in the way of is made again: later starts still reach the first.
TEST_F(SingleInstanceTest, AnInboxRemovedOrReplacedIsMadeAgain) {
  SingleInstance first(Folder());
  ASSERT_EQ(first.Begin({}), Start::First);
  QSignalSpy requested(&first, &SingleInstance::Requested);
  const QString inbox = SingleInstance::InboxOf(Folder());
  const struct {
    const char* name;
    bool file;  // a file where the inbox was
  } cases[] = {{"removed", false}, {"replaced by a file", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows keeps a watched folder's name until the watcher lets it go.
    if (c.file && QSysInfo::productType() == "windows") continue;
    requested.clear();
    ASSERT_TRUE(QDir(inbox).removeRecursively());
    if (c.file) {
      QFile in(inbox);
      ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(StartAgain(Folder(), {Path("a.csv")}), Start::HandedOver);
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).toStringList(), QStringList{Path("a.csv")});
  }
}

// A file started on one display never opens in a window on another display
// of the same user: each desktop session has a folder of its own, with a
// runtime folder (which is the user's, not the session's) or without one.
TEST(SessionFolder, EachDisplayHasAFolderOfItsOwn) {
  if (QSysInfo::productType() == "windows") GTEST_SKIP() << "Windows sessions are numbered";
  const QByteArray names[] = {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::optional<QByteArray>> saved;
  for (const QByteArray& name : names) {
    saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  }
  QTemporaryDir runtime;
  for (const bool withRuntime : {false, true}) {
    SCOPED_TRACE(withRuntime ? "with a runtime folder" : "without a runtime folder");
    if (withRuntime) {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":0");
    const QString first = SingleInstance::UserFolder();
    qputenv("DISPLAY", ":1");
    const QString second = SingleInstance::UserFolder();
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    const QString wayland = SingleInstance::UserFolder();
    EXPECT_NE(first, second);
    EXPECT_NE(wayland, first);
    EXPECT_NE(wayland, second);
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DISPLAY", ":0");
    EXPECT_EQ(SingleInstance::UserFolder(), first);
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) {
      qputenv(names[i], *saved[i]);
    } else {
      qunsetenv(names[i]);
    }
  }
}

// The program itself, started twice in one session (the test's folders, see
// main.cpp): the later start leaves its work to the first and ends; a file
// written without a window is written by the later start alone.
TEST(StartedTwice, TheLaterStartHandsOverAndEnds) {
  QTemporaryDir dir;
  const QString list = dir.filePath("清单.csv");
  QFile csv(list);
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("kind,line,diameter,length,thickness,heads,nozzles\npipe,P-1,100,10,50,,\n");
  csv.close();
  const auto recent = [] {
    tarvalin::Settings settings;
    return settings.value("takeoff/recentFiles").toStringList();
  };

  QProcess first;
  first.start(TARVALIN_EXE, {});
  ASSERT_TRUE(first.waitForStarted());
  // Serving once it holds the lock.
  QLockFile lock(SingleInstance::LockOf(SingleInstance::UserFolder()));
  QElapsedTimer waited;
  waited.start();
  qint64 holder = 0;
  QString host, application;
  while (!(lock.getLockInfo(&holder, &host, &application) && holder == first.processId())) {
    ASSERT_LT(waited.elapsed(), 30000) << first.readAllStandardError().toStdString();
    QThread::msleep(20);
  }

  const struct {
    const char* name;
    QStringList arguments;
    QString opened;   // at the top of the first's recent files
    QString written;  // by the later start itself
  } cases[] = {
      {"a line list", {list}, list, {}},
      {"nothing: the first shows itself", {}, list, {}},
      {"a calculation sheet without a window",
       {"--pdf", dir.filePath("计算书.pdf"), list},
       list,
       dir.filePath("计算书.pdf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess later;
    later.start(TARVALIN_EXE, c.arguments);
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_EQ(later.readAllStandardError(), QByteArray());
    if (!c.written.isEmpty()) EXPECT_TRUE(QFile::exists(c.written));
    waited.restart();
    while (recent().value(0) != c.opened && waited.elapsed() < 10000) QThread::msleep(20);
    EXPECT_EQ(recent(), QStringList{c.opened});
  }
  first.kill();
  first.waitForFinished();
}

}  // namespace
