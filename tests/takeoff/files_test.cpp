#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSysInfo>
#include <QTest>
#include <functional>
#include <memory>

#include "SheetTest.h"
#include "support/Encoding.h"
#include "support/HeldOpen.h"
#include "takeoff/SheetWindow.h"
#include "ui/Settings.h"

// Saving and opening never lose what another program or window did to a
// file, and one file is open in one sheet window.
namespace {

using Changed = RecordingQuestions::Changed;
using tarvalin::SheetWindow;

const QByteArray kList = "kind,line,diameter,length,thickness\npipe,P-1,100,10,50\n";
const QByteArray kTheirLine = "pipe,THEIRS,200,5,50\n";

class SheetFiles : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    list = WriteFile(dir, "list.csv", kList);
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    ASSERT_TRUE(sheet.OpenFile(list));
  }
  void AddOurs(SheetWindow& to) {
    to.AddLine({{"kind", "pipe"}, {"line", "OURS"}, {"diameter", "100"}, {"length", "1"}});
  }
  static void Trigger(SheetWindow& window, const char* action) {
    window.findChild<QAction*>(action)->trigger();
  }
  // What the user would read in the question, from its file name on.
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const std::string& said : prompts.said)
      asked.push_back(said.substr(0, said.find("”") + 3));
    return asked;
  }

  QTemporaryDir dir;
  QString list;
  RecordingQuestions prompts;
  SheetWindow sheet;
};

// What others may do to the file between its opening and the user's 保存.
struct OtherChange {
  const char* name;
  std::function<void()> act;
  bool asked;
};

TEST_F(SheetFiles, SavingOverAFileOthersChangedAsksFirstAndCancelKeepsTheirs) {
  const OtherChange changes[] = {
      {"nothing", [] {}, false},
      {"another program appends a line",
       [this] {
         QFile file(list);
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write(kTheirLine);
       },
       true},
      {"another window saves it",
       [this] {
         SheetWindow other;
         ASSERT_TRUE(other.OpenFile(list));
         other.AddLine({{"kind", "pipe"}, {"line", "THEIRS"}, {"diameter", "200"}});
         ASSERT_TRUE(other.Save());
       },
       true},
      {"another window saves as onto it",
       [this] {
         SheetWindow other;
         ASSERT_TRUE(other.OpenFile(WriteFile(dir, "theirs.csv", kList + kTheirLine)));
         prompts.savePath = list;
         ASSERT_TRUE(other.SaveAs());
       },
       true},
      // Nothing there to lose: it is written again.
      {"another program deletes it", [this] { ASSERT_TRUE(QFile::remove(list)); }, false},
  };
  for (const OtherChange& change : changes) {
    SCOPED_TRACE(change.name);
    ASSERT_TRUE(sheet.OpenFile(list = WriteFile(dir, "list.csv", kList)));
    AddOurs(sheet);
    change.act();
    const QByteArray theirs = ReadFile(list);
    prompts.said.clear();
    prompts.changed = Changed::Cancel;
    Trigger(sheet, "SaveAction");
    if (change.asked) {
      ASSERT_EQ(prompts.said.size(), 1u);
      EXPECT_EQ(prompts.said[0],
                "changed: “list.csv”在读入或上次保存之后已被其他程序或窗口修改。\n"
                "覆盖会丢失那些修改；另存为会另存一份；重新载入会读入文件现在的内容。");
      EXPECT_EQ(ReadFile(list), theirs);
      EXPECT_TRUE(sheet.IsModified());
    } else {
      EXPECT_TRUE(prompts.said.empty());
      EXPECT_TRUE(ReadFile(list).contains(",OURS,"));
      EXPECT_FALSE(sheet.IsModified());
    }
  }
}

TEST_F(SheetFiles, OverwriteSaveAsAndReloadDoWhatTheySay) {
  const auto theyAppend = [this] {
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(kTheirLine);
  };
  // 覆盖: the sheet as it is, and the next save asks nothing more.
  AddOurs(sheet);
  theyAppend();
  prompts.changed = Changed::Overwrite;
  EXPECT_TRUE(sheet.Save());
  EXPECT_FALSE(ReadFile(list).contains("THEIRS"));
  EXPECT_TRUE(ReadFile(list).contains(",OURS,"));
  AddOurs(sheet);
  prompts.said.clear();
  EXPECT_TRUE(sheet.Save());
  EXPECT_TRUE(prompts.said.empty());

  // 另存为: theirs stays where it is, ours goes to the file chosen.
  AddOurs(sheet);
  theyAppend();
  prompts.changed = Changed::SaveAs;
  prompts.savePath = dir.filePath("ours.csv");
  EXPECT_TRUE(sheet.Save());
  EXPECT_TRUE(ReadFile(list).endsWith(kTheirLine));
  EXPECT_EQ(ReadFile(prompts.savePath).count(",OURS,"), 3);
  EXPECT_EQ(sheet.FilePath(), prompts.savePath);

  // 重新载入 with changes asks before it drops them.
  ASSERT_TRUE(sheet.OpenFile(list));
  AddOurs(sheet);
  QFile::remove(list);
  WriteFile(dir, "list.csv", kList + kTheirLine + kTheirLine);
  prompts.said.clear();
  prompts.changed = Changed::Reload;
  prompts.discard = false;
  EXPECT_FALSE(sheet.Save());
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{"changed: “list.csv”", "discard: 重新载入“list.csv”"}));
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_EQ(ReadFile(list).count("THEIRS"), 2);
  prompts.discard = true;
  EXPECT_FALSE(sheet.Save());
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(sheet.Document().RowCount(), 3u);
  EXPECT_EQ(sheet.Document().Field(2, 1), "THEIRS");
  // Read again, the file is the sheet's: saving asks nothing.
  prompts.said.clear();
  EXPECT_TRUE(sheet.Save());
  EXPECT_TRUE(prompts.said.empty());
}

TEST_F(SheetFiles, OpeningAFileOpenInASheetWindowBringsThatWindowUp) {
  AddOurs(sheet);
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  QStringList names = {list, dir.path() + "/sub/../list.csv"};
  // On Windows QFile::link makes a shortcut, a file of its own.
  if (QSysInfo::productType() != "windows") {
    ASSERT_TRUE(QFile::link(list, dir.filePath("link.csv")));
    names.append(dir.filePath("link.csv"));
  }

  // From another window: 打开 by any name of the file.
  SheetWindow other;
  other.ShowSheet();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    prompts.openPath = name;
    Trigger(other, "OpenAction");
    EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_EQ(other.Document().RowCount(), 0u);
    EXPECT_TRUE(other.FilePath().isEmpty());
  }
  // In the window that has it (the command line's way): its unsaved lines
  // stay, nothing is asked.
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(sheet.Open(name));
  }
  // And from the recent files.
  QMenu* recent = nullptr;
  for (QMenu* menu : sheet.findChildren<QMenu*>()) {
    if (menu->title().startsWith("最近打开的文件")) recent = menu;
  }
  ASSERT_TRUE(recent != nullptr);
  ASSERT_FALSE(recent->actions().isEmpty());
  recent->actions().first()->trigger();
  EXPECT_TRUE(prompts.said.empty());
  EXPECT_EQ(sheet.Document().RowCount(), 2u);
  EXPECT_TRUE(sheet.IsModified());

  // Another file opens as before, asking about the unsaved lines.
  other.close();
  prompts.openPath = WriteFile(dir, "second.csv", kList);
  prompts.unsaved = RecordingQuestions::Unsaved::Cancel;
  Trigger(sheet, "OpenAction");
  EXPECT_EQ(Asked(), std::vector<std::string>{"unsaved: “list.csv”"});
}

// 打开 of a file its window has open, changed on disk since: read again,
// after asking where the sheet has unsaved lines.
TEST_F(SheetFiles, OpeningAnOpenFileChangedOnDiskReadsItAgain) {
  // Unchanged: nothing read, nothing asked.
  EXPECT_TRUE(sheet.Open(list));
  EXPECT_EQ(sheet.Document().RowCount(), 1u);
  EXPECT_TRUE(prompts.said.empty());

  WriteFile(dir, "list.csv", kList + kTheirLine);
  prompts.openPath = list;
  Trigger(sheet, "OpenAction");
  ASSERT_EQ(sheet.Document().RowCount(), 2u);
  EXPECT_EQ(sheet.Document().Field(1, 1), "THEIRS");
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_TRUE(prompts.said.empty());

  // With unsaved lines: asked, and kept when the user says 取消.
  AddOurs(sheet);
  WriteFile(dir, "list.csv", kList);
  prompts.discard = false;
  EXPECT_TRUE(sheet.Open(list));
  EXPECT_EQ(Asked(), std::vector<std::string>{"discard: 重新载入“list.csv”"});
  EXPECT_EQ(sheet.Document().RowCount(), 3u);
  EXPECT_TRUE(sheet.IsModified());
  prompts.said.clear();
  prompts.discard = true;
  EXPECT_TRUE(sheet.Open(list));
  EXPECT_EQ(sheet.Document().RowCount(), 1u);
  EXPECT_FALSE(sheet.IsModified());

  // From another window, by 打开: the window that has it reads it again.
  WriteFile(dir, "list.csv", kList + kTheirLine + kTheirLine);
  SheetWindow other;
  other.ShowSheet();
  prompts.openPath = list;
  Trigger(other, "OpenAction");
  EXPECT_EQ(sheet.Document().RowCount(), 3u);
  EXPECT_EQ(other.Document().RowCount(), 0u);
}

}  // namespace

namespace {

// A list whose folder was deleted (or whose stick was pulled out) since it
// was opened: 保存 names the folder that is gone, and the sheet keeps its
// changes for 另存为.
TEST(SheetFilesGone, SavingIntoAFolderThatIsGoneNamesTheFolder) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("工程");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString list = folder + "/list.csv";
  {
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kList);
  }
  RecordingQuestions prompts;
  SheetWindow sheet;
  ASSERT_TRUE(sheet.OpenFile(list));
  sheet.AddLine({{"kind", "pipe"}, {"line", "OURS"}, {"diameter", "100"}, {"length", "1"}});
  ASSERT_TRUE(QDir(folder).removeRecursively());
  EXPECT_FALSE(sheet.Save());
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0], "refused: 无法保存“" +
                                 QDir::toNativeSeparators(sheet.FilePath()).toStdString() +
                                 "”：文件夹“" + QDir::toNativeSeparators(folder).toStdString() +
                                 "”已不存在（可能已被删除或移动，或所在的 U 盘已拔出）。"
                                 "请用“另存为”保存到其他文件夹");
  EXPECT_TRUE(sheet.IsModified());
  EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace

// Where the file dialogs of a new sheet start: the folder last used, else
// Documents; never the program's folder (where Windows starts it).
TEST(SheetFolders, ANewSheetsDialogsStartWhereTheUserLastWasElseInDocuments) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::UserSettings().setValue("files/lastFolder", QString());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QDir().mkpath(documents);
  const struct {
    const char* name;
    QString last, expected;
  } cases[] = {
      {"nothing used yet", QString(), documents},
      {"the program's folder", QCoreApplication::applicationDirPath(), documents},
      {"a folder gone since", dir.filePath("gone"), documents},
      {"the folder last used", dir.path(), dir.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.last.isEmpty()) tarvalin::UserSettings().setValue("files/lastFolder", c.last);
    SheetWindow sheet;
    sheet.AddLine({{"kind", "pipe"}, {"diameter", "100"}, {"length", "1"}});
    prompts.said.clear();
    prompts.savePath.clear();
    sheet.findChild<QAction*>("SaveAction")->trigger();
    ASSERT_FALSE(prompts.said.empty());
    EXPECT_EQ(prompts.said.back(),
              "save as: " + QDir(c.expected).filePath("工程量清单.csv").toStdString());
    prompts.unsaved = RecordingQuestions::Unsaved::Discard;
    sheet.findChild<QAction*>("OpenAction")->trigger();
    EXPECT_EQ(QDir(prompts.openedIn).canonicalPath(), QDir(c.expected).canonicalPath());
  }

  // Saved elsewhere, the next new sheet starts there; opened, likewise.
  const QString elsewhere = dir.filePath("工程 资料");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  SheetWindow saved;
  saved.AddLine({{"kind", "pipe"}, {"diameter", "100"}, {"length", "1"}});
  prompts.savePath = QDir(elsewhere).filePath("第一份.csv");
  saved.findChild<QAction*>("SaveAction")->trigger();
  ASSERT_FALSE(saved.IsModified());
  SheetWindow next;
  prompts.openPath.clear();
  next.findChild<QAction*>("OpenAction")->trigger();
  EXPECT_EQ(prompts.openedIn, QFileInfo(elsewhere).absoluteFilePath());
  const QString third = dir.filePath("第三");
  ASSERT_TRUE(QDir().mkpath(third));
  const QString list = WriteFile(dir, "第三/list.csv", kList);
  ASSERT_TRUE(next.Open(list));
  SheetWindow after;
  after.findChild<QAction*>("OpenAction")->trigger();
  EXPECT_EQ(prompts.openedIn, QFileInfo(third).absoluteFilePath());
}

// A save the system refuses says once, with the file's own path, what it
// comes down to and what to do; the file is as it was, no temporary file is
// left, and the sheet keeps its changes to be saved again.
TEST_F(SheetFiles, ASaveTheSystemRefusesSaysWhyAndLosesNothing) {
  AddOurs(sheet);
  const bool windows = QSysInfo::productType() == "windows";
  const auto native = [](const QString& file) {
    return QDir::toNativeSeparators(file).toStdString();
  };
  const struct {
    const char* name;
    QString saveAs;  // empty: 保存 over the list
    std::string message;
  } cases[] = {
      {"held open as Excel holds it", QString(),
       "refused: 无法保存“" + native(list) +
           "”：文件正被其他程序（如 Excel）打开：请关闭后重试，或另存为"},
      {"read-only", QString(),
       "refused: 无法保存“" + native(list) +
           "”：文件为只读：请在文件属性中取消“只读”后重试，或另存为"},
      {"a device's name", dir.filePath("CON.csv"),
       "refused: 无法保存“" + native(dir.filePath("CON.csv")) +
           "”：这是 Windows 保留的设备名（如 "
           "CON、NUL、COM1），在任何文件夹、带任何后缀都不能用作文件名："
           "请换一个文件名"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<support::HeldOpen> held;
    if (std::string(c.name) == "held open as Excel holds it") {
      held = std::make_unique<support::HeldOpen>(QFile::encodeName(list).toStdString());
      if (!held->Available()) {  // nothing holds a file so here
        EXPECT_FALSE(windows);
        continue;
      }
    } else if (std::string(c.name) == "read-only") {
      QFile::setPermissions(list, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
      if (QFileInfo(list).isWritable()) {  // root writes it all the same
        EXPECT_FALSE(windows);
        continue;
      }
    } else if (std::string(c.name) == "a device's name" && !windows) {
      continue;  // a file like any other
    }
    prompts.said.clear();
    prompts.savePath = c.saveAs;
    EXPECT_FALSE(c.saveAs.isEmpty() ? sheet.Save() : sheet.SaveAs());
    ASSERT_FALSE(prompts.said.empty());
    EXPECT_EQ(prompts.said.back(), c.message);
    held.reset();
    QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadFile(list), kList);
    EXPECT_TRUE(sheet.IsModified());
    EXPECT_TRUE(sheet.isWindowModified());
    EXPECT_EQ(sheet.FilePath(), QFileInfo(list).absoluteFilePath());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"list.csv"});
  }
  // Closed, it saves.
  EXPECT_TRUE(sheet.Save());
  EXPECT_NE(ReadFile(list).indexOf("OURS"), -1);
}

// A list a spreadsheet saved in GB18030 (GBK) is saved in UTF-8: its first
// save says so where it happens, and later saves say nothing more.
TEST(SheetFilesEncoding, TheFirstSaveOfAGbkListSaysItIsNowUtf8) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  const QString list =
      WriteFile(dir, "清单.csv",
                QByteArray::fromStdString(support::ToGb18030(
                    "kind,line,diameter,length,thickness\r\npipe,主管-1,108,12.5,50\r\n")));
  SheetWindow sheet;
  ASSERT_TRUE(sheet.OpenFile(list));
  sheet.AddLine({{"kind", "pipe"}, {"line", "支管"}, {"diameter", "57"}, {"length", "3"}});
  sheet.statusBar()->clearMessage();
  ASSERT_TRUE(sheet.Save());
  EXPECT_EQ(sheet.statusBar()->currentMessage(),
            "“清单.csv”读入时是 GB18030（GBK）编码，现已按 UTF-8（带 BOM）保存，"
            "并写入了计算结果列（列名为英文）；Excel 和 WPS 照常打开");
  const QByteArray saved = ReadFile(list);
  EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF"));
  EXPECT_NE(saved.indexOf("主管-1"), -1);

  sheet.statusBar()->clearMessage();
  sheet.AddLine({{"kind", "pipe"}, {"line", "支管-2"}, {"diameter", "57"}, {"length", "3"}});
  ASSERT_TRUE(sheet.Save());
  EXPECT_EQ(sheet.statusBar()->currentMessage(), "");
}
