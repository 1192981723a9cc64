#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <functional>

#include "SheetTest.h"
#include "support/FullDisk.h"
#include "support/Process.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;
using tarvalin::SheetWindow;

// Files no user would write by hand: stray bytes, huge cells and lines,
// devices and pipes in place of files, a disk that fills up.
class HostileInputTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  const linelist::Document& doc() { return sheet.Document(); }
  void Show() {
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
};

// Past QLineEdit's default limit of 32,767 characters, a cell or a field is
// still given back whole when its editor closes.
TEST_F(HostileInputTest, EditingALongCellOrFieldKeepsItWhole) {
  const std::string note(40000, 'n');
  const std::string project(40000, 'p');
  const QString path = WriteFile(dir, "long.csv",
                                 QByteArray("kind,diameter,length,thickness,notes,project\n"
                                            "pipe,100,10,50,") +
                                     note.c_str() + "," + project.c_str() + "\n");
  ASSERT_TRUE(sheet.OpenFile(path));
  Show();
  const int notes = static_cast<int>(doc().ColumnCount()) - 1;
  ASSERT_EQ(doc().Header()[notes], "notes");
  tarvalin::SheetView* view = sheet.View();
  view->setCurrentIndex(sheet.Model()->index(0, notes));
  view->setFocus();
  QTest::keyClick(view, Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, view) << "F2 did not start an edit";
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(doc().Field(0, notes).size(), note.size());

  ASSERT_TRUE(sheet.Save());
  EXPECT_EQ(doc().Project().size(), project.size());
  EXPECT_TRUE(ReadFile(path).contains(QByteArray::fromStdString(note + "," + project)));
  EXPECT_FALSE(sheet.isWindowModified());
}

// What is no file is refused at once, in words a user reads: reading
// /dev/zero never ends, and a FIFO with no writer would freeze the window.
TEST_F(HostileInputTest, WhatIsNoFileIsRefusedAtOnce) {
  if (!QFileInfo::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  const QString fifo = dir.filePath("fifo.csv");
  ASSERT_EQ(support::RunProgram("mkfifo", {fifo.toStdString()}).exitCode, 0);
  const struct {
    QString path;
    std::string said;
  } cases[] = {
      {"/dev/zero", "refused: 无法打开“zero”：这是设备，不是文件"},
      {fifo,
       "refused: 无法打开“fifo.csv”：这是管道或套接字，不是普通文件。请先将其内容保存为文件，"
       "再打开该文件"},
      {dir.path(), "refused: 无法打开“" + QFileInfo(dir.path()).fileName().toStdString() +
                       "”：这是文件夹，不是文件"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    prompts.said.clear();
    EXPECT_FALSE(sheet.OpenFile(c.path));
    EXPECT_EQ(prompts.said, std::vector<std::string>{c.said});
    EXPECT_TRUE(sheet.FilePath().isEmpty());
  }
}

// Peak memory of this process so far in kB, as Linux tells it; 0 elsewhere.
long PeakKilobytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return 0;
}

// What opening may cost (about 47 MB in a normal build): under
// AddressSanitizer its shadow and red zones, and the quarantine that keeps
// freed blocks a while, several times what the program itself holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kOpeningBudgetKb = 320 * 1024;
#else
constexpr long kOpeningBudgetKb = 100 * 1024;
#endif

// One line as wide as a list may be among 66,000 short ones, 1 MB in all:
// each line keeps its own fields, so opening it costs megabytes, not the
// gigabytes of every line padded to the widest.
TEST_F(HostileInputTest, OneWideLineWidensNoOther) {
  if (PeakKilobytes() == 0) GTEST_SKIP() << "no peak memory to read here";
  QByteArray text = "kind,diameter,length,thickness\n";
  text += "pipe,100,10,50" + QByteArray(996, ',') + "wide\n";
  while (text.size() < 1000000) text += "pipe,100,10,50\n";
  const QString path = WriteFile(dir, "wide.csv", text);
  Show();
  const long before = PeakKilobytes();
  ASSERT_TRUE(sheet.OpenFile(path)) << prompts.said.front();
  QCoreApplication::processEvents();
  EXPECT_LT(PeakKilobytes() - before, kOpeningBudgetKb);
  EXPECT_EQ(doc().ColumnCount(), 1000u);
  EXPECT_EQ(doc().Field(0, 999), "wide");
  EXPECT_EQ(doc().Fields(1).size(), 4u);
  EXPECT_EQ(doc().ErrorCount(), 1);  // the wide line, as tarvalin-batch has it
}

// A list of more columns than a window can show is refused, saying where.
TEST_F(HostileInputTest, MoreThanAThousandColumnsAreRefused) {
  QByteArray wideHeader = "kind,diameter,length,thickness";
  for (int i = 1; i <= 997; ++i) wideHeader += ",c" + QByteArray::number(i);
  const struct {
    const char* name;
    QByteArray text;
    std::string said;
  } cases[] = {
      {"header", wideHeader + "\npipe,100,10,50\n",
       "refused: 无法打开“header.csv”：第 1 行：有 1001 列，一个清单最多 1000 列"},
      {"line",
       "kind,diameter,length,thickness\npipe,100,10,50\npipe,100,10,50" + QByteArray(997, ',') +
           "x\n",
       "refused: 无法打开“line.csv”：第 3 行：有 1001 列，一个清单最多 1000 列"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.said.clear();
    EXPECT_FALSE(sheet.OpenFile(WriteFile(dir, QString(c.name) + ".csv", c.text)));
    EXPECT_EQ(prompts.said, std::vector<std::string>{c.said});
  }
}

// A line with bytes that are not UTF-8 is marked as tarvalin-batch marks it,
// and saving says first that those bytes will be replaced.
TEST_F(HostileInputTest, StrayBytesMarkTheirLineAndSavingAsksFirst) {
  // Four Chinese characters make the file UTF-8 with a stray byte, not GB18030.
  const QByteArray bytes =
      "kind,diameter,length,thickness,notes\npipe,100,10,50,caf\xE9\npipe,100,10,50,保温良好\n";
  const QString path = WriteFile(dir, "stray.csv", bytes);
  ASSERT_TRUE(sheet.OpenFile(path));
  tarvalin::SheetModel* model = sheet.Model();
  const auto error = [&](int row) {
    return model->index(row, model->ErrorColumn()).data().toString().toStdString();
  };
  EXPECT_EQ(error(0), "整行：含有不是 UTF-8 的字节，已显示为 U+FFFD");
  EXPECT_EQ(error(1), "");
  EXPECT_EQ(doc().ErrorCount(), 1);

  // Mended, the line is computed; the edit undone, it is marked again.
  const QModelIndex note = model->index(0, doc().ColumnCount() - 1);
  model->setData(note, "cafe");
  EXPECT_EQ(error(0), "");
  model->UndoStack()->undo();
  EXPECT_EQ(error(0), "整行：含有不是 UTF-8 的字节，已显示为 U+FFFD");

  const std::string question =
      "go on: 第 1 行读入时含有不是 UTF-8 的字节，表中显示为 \uFFFD。\n"
      "保存后这些字节将一律替换为 \uFFFD（U+FFFD），原来的字节不再保留。\n是否仍要保存？";
  prompts.goOn = false;
  model->setData(model->index(1, doc().ColumnCount() - 1), "changed");
  EXPECT_FALSE(sheet.Save());
  EXPECT_EQ(prompts.said, std::vector<std::string>{question});
  EXPECT_EQ(ReadFile(path), bytes);

  prompts.said.clear();
  prompts.goOn = true;
  EXPECT_TRUE(sheet.Save());
  EXPECT_EQ(prompts.said, std::vector<std::string>{question});
  EXPECT_TRUE(ReadFile(path).contains("pipe,100,10,50,caf\xEF\xBF\xBD,"));
  // Saved, U+FFFD is the line's own text, as the file read again shows.
  EXPECT_EQ(error(0), "");
  prompts.said.clear();
  EXPECT_TRUE(sheet.Save());
  EXPECT_TRUE(prompts.said.empty());
}

// The mark goes with its line through every command and its undo: a line
// moved by a sort or put back by undo still asks before its bytes are
// replaced, and the other line never does.
TEST_F(HostileInputTest, TheStrayByteMarkTravelsWithItsLine) {
  const QByteArray bytes =
      "kind,diameter,length,thickness,notes\npipe,100,10,50,caf\xE9\npipe,100,10,50,保温良好\n";
  const QString path = WriteFile(dir, "stray.csv", bytes);
  const int notes = 4;
  const struct {
    const char* name;
    std::function<void(tarvalin::SheetModel*)> act;
  } cases[] = {
      {"sorted past the other line", [&](auto* m) { m->SortLines(notes, true); }},
      {"sorted and the sort undone",
       [&](auto* m) {
         m->SortLines(notes, true);
         m->UndoStack()->undo();
       }},
      {"deleted and the deletion undone",
       [](auto* m) {
         m->RemoveLines(0, 1);
         m->UndoStack()->undo();
       }},
      {"both deleted, undone and redone",
       [](auto* m) {
         m->RemoveLines(0, 2);
         m->UndoStack()->undo();
         m->UndoStack()->redo();
         m->UndoStack()->undo();
       }},
      {"moved down", [](auto* m) { m->MoveLine(0, 1); }},
      {"duplicated", [](auto* m) { m->DuplicateLines(0, 1); }},
      {"a column added and taken away again",
       [](auto* m) {
         m->AddColumn("tag");
         m->UndoStack()->undo();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sheet.OpenFile(path));
    tarvalin::SheetModel* model = sheet.Model();
    c.act(model);
    ASSERT_GT(doc().RowCount(), 0u);
    for (std::size_t row = 0; row < doc().RowCount(); ++row) {
      SCOPED_TRACE(doc().Field(row, notes));
      const bool stray = doc().Field(row, notes) == "caf\xEF\xBF\xBD";
      EXPECT_EQ(doc().HasStrayBytes(row), stray);
      EXPECT_EQ(model->index(static_cast<int>(row), model->ErrorColumn()).data().toString() ==
                    "整行：含有不是 UTF-8 的字节，已显示为 U+FFFD",
                stray);
    }
    prompts.said.clear();
    prompts.goOn = false;
    model->setData(model->index(0, 2), "11");  // modified, whatever the command left
    EXPECT_FALSE(sheet.Save());
    ASSERT_EQ(prompts.said.size(), 1u);
    EXPECT_EQ(prompts.said[0].rfind("go on: 第 ", 0), 0u) << prompts.said[0];
    EXPECT_EQ(ReadFile(path), bytes);
    model->UndoStack()->setClean();
  }
}

// On a full disk, saving, the workbook and the calculation sheet say so with
// the system's reason, and leave nothing behind. Run again in a process of
// its own to see that libxlsxwriter's complaints stay off the terminal.
TEST_F(HostileInputTest, AFullDiskIsSaidSo) {
  const char* child = "TARVALIN_FULL_DISK_CHILD";
  if (qEnvironmentVariableIsEmpty(child)) {
    const support::ProcessResult run = support::RunProgram(
        QCoreApplication::applicationFilePath().toStdString(),
        {"--gtest_filter=HostileInputTest.AFullDiskIsSaidSo"}, {.environment = {{child, "1"}}});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.err.find("[ERROR]"), std::string::npos) << run.err;
  }
  const QByteArray bytes = "kind,diameter,length,thickness\npipe,100,10,50\n";
  const QString path = WriteFile(dir, "list.csv", bytes);
  ASSERT_TRUE(sheet.OpenFile(path));
  sheet.Model()->setData(sheet.Model()->index(0, 1), "200");
  support::FullDisk full;
  if (!full.Available()) GTEST_SKIP() << "this system cannot fail its own writes";
  prompts.savePath = dir.filePath("list.xlsx");
  sheet.Commands()->ExportWorkbook();
  prompts.savePath = dir.filePath("list.pdf");
  sheet.Commands()->ExportPdf();
  EXPECT_FALSE(sheet.Save());
  std::vector<std::string> refused;
  for (const std::string& said : prompts.said) {
    if (said.rfind("refused: ", 0) == 0) refused.push_back(said);
  }
  // The cause and the way out, after the file's own path.
  const std::string reason = "：磁盘空间不足：请腾出空间后重试，或另存到其他磁盘";
  const auto native = [](const QString& file) {
    return QDir::toNativeSeparators(file).toStdString();
  };
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "refused: 无法写入“" + native(dir.filePath("list.xlsx")) + "”" + reason,
                         "refused: 无法写入“" + native(dir.filePath("list.pdf")) + "”" + reason,
                         "refused: 无法保存“" + native(path) + "”" + reason}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"list.csv"});
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_TRUE(sheet.isWindowModified());
}

}  // namespace
