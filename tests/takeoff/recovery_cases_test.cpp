#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "SheetTest.h"
#include "linelist/file/file_stamp.h"
#include "takeoff/Recovery.h"
#include "takeoff/SheetWindow.h"

// What the next start offers from the copies that sheets left behind, and
// what it keeps.
namespace {

using Action = RecordingQuestions::Choice::Action;
using tarvalin::Recovery;

const std::string kOneLine = "kind,line,diameter,length,thickness\npipe,A-1,100,10,50\n";
const std::string kTwoLines =
    "kind,line,diameter,length,thickness\npipe,B-1,100,10,50\npipe,B-2,100,20,50\n";

QStringList Copies() {
  return QDir(Recovery::Folder()).entryList({"*.csv"}, QDir::Files, QDir::Name);
}

// The lines of a copy's text: one a line after the header.
std::size_t LinesOf(const std::string& csv) {
  const auto breaks = std::count(csv.begin(), csv.end(), '\n');
  return breaks > 0 ? static_cast<std::size_t>(breaks - 1) : 0;
}

// Writes a copy as a sheet does and returns its file, dated at hour o'clock.
QString Written(Recovery& copy, const std::string& csv, const QString& origin, int hour) {
  const QStringList before = Copies();
  EXPECT_TRUE(copy.Write(csv, origin, "", LinesOf(csv)));
  for (const QString& name : Copies()) {
    if (before.contains(name)) continue;
    const QString path = QDir(Recovery::Folder()).filePath(name);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(hour, 0)),
                     QFileDevice::FileModificationTime);
    return path;
  }
  ADD_FAILURE() << "no copy written";
  return {};
}

// A copy its sheet left when the program was killed: no one holds its lock.
QString Left(const std::string& csv, const QString& origin, int hour) {
  Recovery copy;
  return Written(copy, csv, origin, hour);
}

// A lock as this process writes one, left where no one holds it: what a killed
// program that had this process's id leaves (a container restarted).
void LockNamingThisProcess(const QString& csvPath) {
  QTemporaryDir dir;
  QByteArray bytes;
  {
    QLockFile own(dir.filePath("own.lock"));
    ASSERT_TRUE(own.tryLock(0));
    bytes = ReadFile(dir.filePath("own.lock"));
  }
  QFile lock(csvPath.chopped(4) + ".lock");
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write(bytes);
}

struct Situation {
  const char* name;
  std::function<void(std::vector<std::unique_ptr<Recovery>>& live)> leave;
  std::vector<RecordingQuestions::Choice> answers;
  std::vector<std::string> said;
  int copiesAfter;   // in the folder once the sheet is gone as if killed
  int restoredRows;  // -1: nothing restored
};

TEST(SheetRecoveryCases, EveryCopyLeftIsOfferedAndKeptUntilRestoredOrDiscarded) {
  const QString a = QDir::toNativeSeparators("/lists/a.csv");
  const Situation situations[] = {
      {"two sheets killed: both offered, newest first, both kept",
       [&](auto&) {
         Left(kOneLine, a, 8);
         Left(kTwoLines, "", 9);
       },
       {},
       {"recovery: [未命名清单 | 2026-12-01 09:00:00 | 2] [" + a.toStdString() +
        " | 2026-12-01 08:00:00 | 1]"},
       2,
       -1},
      {"the older restored, the newer kept",
       [&](auto&) {
         Left(kOneLine, a, 8);
         Left(kTwoLines, "", 9);
       },
       {{Action::Restore, 1}},
       {"recovery: [未命名清单 | 2026-12-01 09:00:00 | 2] [" + a.toStdString() +
        " | 2026-12-01 08:00:00 | 1]"},
       2,
       1},
      {"a corrupt newest copy is kept, the intact older one restored",
       [&](auto&) {
         Left(kOneLine, a, 8);
         Left("", "", 9);
       },
       {{Action::Restore, 0}, {Action::Discard, 0}, {Action::Restore, 1}},
       {"recovery: [未命名清单 | 2026-12-01 09:00:00 | 0] [" + a.toStdString() +
            " | 2026-12-01 08:00:00 | 1]",
        "refused", "recovery: [未命名清单 | 2026-12-01 09:00:00 | 无法读取]", "refused",
        "recovery: [未命名清单"},
       2,
       1},
      // Listed by their summaries: a copy is read only once it is chosen,
      // so however long the lists, the question comes at once.
      {"copies are listed unread",
       [&](auto&) {
         const QString copy = Left(kTwoLines, a, 9);
         QFile file(copy);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("no list at all");
         file.flush();
         file.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                          QFileDevice::FileModificationTime);
       },
       {},
       {"recovery: [" + a.toStdString() + " | 2026-12-01 09:00:00 | 2]"},
       1,
       -1},
      {"a copy of an earlier version, with no number of lines",
       [&](auto&) {
         const QString copy = Left(kTwoLines, a, 9);
         QFile meta(copy.chopped(4) + ".path");
         ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
         meta.write(a.toUtf8() + "\n");
       },
       {{Action::Restore, 0}},
       {"recovery: [" + a.toStdString() + " | 2026-12-01 09:00:00 | —]"},
       1,
       2},
      {"one discarded, the other kept",
       [&](auto&) {
         Left(kOneLine, a, 8);
         Left(kTwoLines, "", 9);
       },
       {{Action::Discard, 0}},
       {"recovery: [未命名清单 | 2026-12-01 09:00:00 | 2] [" + a.toStdString() +
            " | 2026-12-01 08:00:00 | 1]",
        "recovery: [" + a.toStdString() + " | 2026-12-01 08:00:00 | 1]"},
       1,
       -1},
      {"a copy whose lock names this process's id is offered",
       [&](auto&) { LockNamingThisProcess(Left(kTwoLines, a, 9)); },
       {},
       {"recovery: [" + a.toStdString() + " | 2026-12-01 09:00:00 | 2]"},
       1,
       -1},
      {"a running sheet's copy is not offered",
       [&](auto& live) {
         live.push_back(std::make_unique<Recovery>());
         Written(*live.back(), kTwoLines, "", 9);
         Left(kOneLine, a, 8);
       },
       {},
       {"recovery: [" + a.toStdString() + " | 2026-12-01 08:00:00 | 1]"},
       2,
       -1},
      {"two sheets of one process have copies of their own",
       [&](auto& live) {
         Recovery first, second;
         Written(first, kOneLine, a, 8);
         Written(second, kTwoLines, "", 9);
       },
       {},
       {"recovery: [未命名清单 | 2026-12-01 09:00:00 | 2] [" + a.toStdString() +
        " | 2026-12-01 08:00:00 | 1]"},
       2,
       -1},
  };
  for (const Situation& situation : situations) {
    SCOPED_TRACE(situation.name);
    QDir(Recovery::Folder()).removeRecursively();
    std::vector<std::unique_ptr<Recovery>> live;
    situation.leave(live);
    RecordingQuestions prompts;
    prompts.recovery = situation.answers;
    {
      tarvalin::SheetWindow sheet;
      EXPECT_EQ(sheet.OfferRecovery(), situation.restoredRows >= 0);
      ASSERT_EQ(prompts.said.size(), situation.said.size());
      for (std::size_t i = 0; i < prompts.said.size(); ++i) {
        EXPECT_EQ(prompts.said[i].rfind(situation.said[i], 0), 0u) << prompts.said[i];
      }
      if (situation.restoredRows >= 0) {
        EXPECT_EQ(sheet.Document().RowCount(), static_cast<std::size_t>(situation.restoredRows));
        EXPECT_TRUE(sheet.IsModified());
        EXPECT_EQ(sheet.FilePath(), a);
        // The restored copy is the running sheet's own now: nobody else's to offer.
        EXPECT_EQ(Recovery::LeftBehind().size(), Copies().size() - 1);
      }
    }  // closed as when killed: what it restored stays its copy
    EXPECT_EQ(Copies().size(), static_cast<qsizetype>(situation.copiesAfter))
        << Copies().join(' ').toStdString();
  }
}

TEST(SheetRecoveryCases, AnUnreadableCopyIsSaidSoAndKept) {
  QDir(Recovery::Folder()).removeRecursively();
  const QString broken = Left("", "", 9);
  RecordingQuestions prompts;
  prompts.recovery = {{Action::Discard, 0}};
  tarvalin::SheetWindow sheet;
  EXPECT_FALSE(sheet.OfferRecovery());
  ASSERT_EQ(prompts.said.size(), 3u);
  EXPECT_EQ(prompts.said[1], "refused: 无法读取副本“" +
                                 QDir::toNativeSeparators(broken).toStdString() +
                                 "”：没有表头行\n副本已保留，未删除。");
  EXPECT_TRUE(QFile::exists(broken));
}

TEST(SheetRecoveryCases, TheFolderAndItsCopiesAreTheUsersAlone) {
  if (QSysInfo::productType() == "windows") GTEST_SKIP() << "permissions are POSIX modes";
  QDir(Recovery::Folder()).removeRecursively();
  // Made by an older version, open to others.
  ASSERT_TRUE(QDir().mkpath(Recovery::Folder()));
  QFile::setPermissions(Recovery::Folder(), QFileDevice::Permissions(0x7755));
  Recovery copy;
  Written(copy, kOneLine, "", 8);
  // Offered at the next start, its lock is written again.
  Left(kTwoLines, "", 9);
  const std::vector<Recovery::Left> offered = Recovery::LeftBehind();
  const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  EXPECT_EQ(QFileInfo(Recovery::Folder()).permissions() & ~QFileDevice::Permissions(0x0700),
            owner | QFileDevice::ExeOwner);
  for (const QString& file : QDir(Recovery::Folder()).entryList(QDir::Files)) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(QFileInfo(QDir(Recovery::Folder()).filePath(file)).permissions() &
                  ~QFileDevice::Permissions(0x0700),
              owner);
  }
  EXPECT_EQ(QDir(Recovery::Folder()).entryList(QDir::Files).size(), 6);
}

}  // namespace

namespace {

// A restored sheet saves over its file as the killed one would have: asking
// first if someone changed the file since it was read.
TEST(SheetRecoveryCases, ARestoredSheetKnowsWhatItsFileWasWhenRead) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed since" : "untouched");
    QDir(Recovery::Folder()).removeRecursively();
    QTemporaryDir dir;
    const QString list = WriteFile(dir, "list.csv", QByteArray::fromStdString(kOneLine));
    {
      Recovery killed;
      ASSERT_TRUE(killed.Write(kTwoLines, list,
                               linelist::StampText(linelist::StampOf(list.toStdString())), 2));
    }
    if (changed) {
      QFile file(list);
      ASSERT_TRUE(file.open(QIODevice::Append));
      file.write("pipe,THEIRS,100,10,50\n");
    }
    RecordingQuestions prompts;
    prompts.recovery = {{Action::Restore, 0}};
    tarvalin::SheetWindow sheet;
    ASSERT_TRUE(sheet.OfferRecovery());
    prompts.said.clear();
    EXPECT_EQ(sheet.Save(), !changed);
    EXPECT_EQ(prompts.said.size(), changed ? 1u : 0u);
    EXPECT_EQ(ReadFile(list).contains("THEIRS"), changed);
  }
}

}  // namespace

// The copy is written on a worker from the list as it was when started:
// edits made meanwhile are the next copy's, and a copy given up while it is
// being written leaves nothing behind.
TEST(SheetRecoveryCases, ACopyWrittenOnAWorkerIsTheListAsItWasWhenStarted) {
  QDir(Recovery::Folder()).removeRecursively();
  linelist::Document list;
  const auto pipe = LineOf(list, {{linelist::Column::Kind, "pipe"},
                                  {linelist::Column::Diameter, "DN100"},
                                  {linelist::Column::Length, "10"},
                                  {linelist::Column::Thickness, "50"}});
  list.InsertRows(0, std::vector<linelist::Line>(20000, pipe));
  list.SetProject("北区");
  const std::string started = list.CsvText();
  Recovery copy;
  ASSERT_TRUE(copy.Start(list, "/lists/a.csv", "stamp"));
  list.SetField(0, list.IndexOf(linelist::Column::Length), "20");
  list.RemoveRows(1, 5);
  list.SetDefaults("2015", "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !copy.Busy(); }, 20000));
  EXPECT_TRUE(copy.Finished());
  ASSERT_EQ(Copies().size(), 1);
  const QString csv = QDir(Recovery::Folder()).filePath(Copies()[0]);
  EXPECT_TRUE(ReadFile(csv).toStdString() == started);
  EXPECT_EQ(ReadFile(csv.chopped(4) + ".path"), "/lists/a.csv\nstamp\n20000");
  EXPECT_NE(list.CsvText(), started);

  ASSERT_TRUE(copy.Start(list, "", ""));
  copy.Remove();
  EXPECT_TRUE(Copies().isEmpty()) << Copies().join(' ').toStdString();
  EXPECT_FALSE(copy.Busy());
}
