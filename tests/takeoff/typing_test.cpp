#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

namespace {

using linelist::Column;
using tarvalin::SheetWindow;

// What a user has typed and not yet confirmed with Enter or Tab: the open
// cell editor, the list's fields.
class TypingTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path =
        WriteFile(dir, "list.csv", "kind,line,diameter,length,thickness\r\npipe,P-1,100,10,50\r\n");
    ASSERT_TRUE(sheet.OpenFile(path));
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  }
  const linelist::Document& doc() { return sheet.Document(); }
  // Types into the first line's cell and leaves its editor open.
  void TypeIntoCell(Column column, const QString& text) {
    tarvalin::SheetView* view = sheet.View();
    view->setCurrentIndex(sheet.Model()->index(0, doc().IndexOf(column)));
    view->setFocus();
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    ASSERT_NE(QApplication::focusWidget(), view) << "typing did not start an edit";
  }
  void TypeIntoField(const char* name, const QString& text) {
    auto* field = sheet.findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    ASSERT_TRUE(field->hasFocus());
  }
  void Press(const char* keys) {
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
  }
  QAction* Action(const char* name) { return sheet.findChild<QAction*>(name); }

  QTemporaryDir dir;
  QString path;
  RecordingQuestions prompts;
  SheetWindow sheet;
};

TEST_F(TypingTest, CtrlSSavesTheCellAndTheFieldsBeingTyped) {
  TypeIntoCell(Column::Length, "20");
  Press("Ctrl+S");
  EXPECT_EQ(doc().Field(0, doc().IndexOf(Column::Length)), "20");
  EXPECT_TRUE(ReadFile(path).contains("pipe,P-1,100,20,50,")) << ReadFile(path).toStdString();
  EXPECT_FALSE(sheet.isWindowModified());

  TypeIntoField("ProjectName", "Plant 7");
  Press("Ctrl+S");
  EXPECT_EQ(sheet.ProjectName(), "Plant 7");
  EXPECT_TRUE(ReadFile(path).contains(",Plant 7,")) << ReadFile(path).toStdString();
  EXPECT_FALSE(sheet.isWindowModified());

  TypeIntoField("DefaultHeadFactor", "1.5");
  Press("Ctrl+S");
  EXPECT_EQ(doc().PropertyText(linelist::Property::DefaultHeadFactor), "1.5");
  EXPECT_TRUE(ReadFile(path).contains(",Plant 7,1.5,")) << ReadFile(path).toStdString();
  EXPECT_FALSE(sheet.isWindowModified());
  EXPECT_TRUE(prompts.said.empty());

  // A head factor that cannot be read is refused, and nothing is saved.
  const QByteArray saved = ReadFile(path);
  TypeIntoField("DefaultHeadFactor", "x");
  Press("Ctrl+S");
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0].rfind("refused: 默认封头系数须为正数", 0), 0u) << prompts.said[0];
  EXPECT_EQ(ReadFile(path), saved);
}

// Every other file command, each tried on a cell being typed: it takes the
// value first, so it writes it out or asks before it could be lost.
struct FileCommand {
  enum Then { Saves, Writes, Asks, Keeps };
  const char* name;
  std::function<void(TypingTest&)> run;
  Then then;
};

void PrintTo(const FileCommand& command, std::ostream* out) {
  *out << command.name;
}

class FileCommandTest : public TypingTest, public testing::WithParamInterface<FileCommand> {};

TEST_P(FileCommandTest, TakesTheCellBeingTypedFirst) {
  prompts.unsaved = tarvalin::Questions::Unsaved::Cancel;
  TypeIntoCell(Column::Length, "20");
  GetParam().run(*this);
  ASSERT_EQ(doc().RowCount(), 1u);
  EXPECT_EQ(doc().Field(0, doc().IndexOf(Column::Length)), "20");
  switch (GetParam().then) {
    case FileCommand::Saves:
      EXPECT_TRUE(ReadFile(prompts.savePath.isEmpty() ? path : prompts.savePath)
                      .contains("pipe,P-1,100,20,50,"));
      EXPECT_FALSE(sheet.isWindowModified());
      break;
    case FileCommand::Writes:
      EXPECT_TRUE(QFile::exists(prompts.savePath)) << prompts.savePath.toStdString();
      EXPECT_TRUE(sheet.isWindowModified());
      break;
    case FileCommand::Keeps:
      EXPECT_TRUE(prompts.said.empty());
      EXPECT_TRUE(sheet.isWindowModified());
      break;
    case FileCommand::Asks:
      ASSERT_FALSE(prompts.said.empty());
      EXPECT_EQ(prompts.said[0], "unsaved: “list.csv”已修改。\n是否保存修改？");
      EXPECT_TRUE(sheet.isWindowModified());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFileCommand, FileCommandTest,
    testing::Values(
        FileCommand{"ToolBarSave",
                    [](TypingTest& t) {
                      auto* bar = t.sheet.findChild<QToolBar*>("SheetToolBar");
                      QTest::mouseClick(bar->widgetForAction(t.Action("SaveAction")),
                                        Qt::LeftButton);
                    },
                    FileCommand::Saves},
        FileCommand{"SaveAs",
                    [](TypingTest& t) {
                      t.prompts.savePath = t.dir.filePath("elsewhere.csv");
                      t.Action("SaveAsAction")->trigger();
                    },
                    FileCommand::Saves},
        FileCommand{"New", [](TypingTest& t) { t.Press("Ctrl+N"); }, FileCommand::Asks},
        FileCommand{"Close", [](TypingTest& t) { t.Action("CloseAction")->trigger(); },
                    FileCommand::Asks},
        FileCommand{"Open", [](TypingTest& t) { t.Press("Ctrl+O"); }, FileCommand::Asks},
        FileCommand{"RecentFile",
                    [](TypingTest& t) {
                      for (QMenu* menu : t.sheet.findChildren<QMenu*>()) {
                        if (menu->title().startsWith("最近打开"))
                          menu->actions().first()->trigger();
                      }
                    },
                    // The sheet's own file: the sheet stays as it is.
                    FileCommand::Keeps},
        FileCommand{"ClosingTheWindow", [](TypingTest& t) { t.sheet.close(); }, FileCommand::Asks},
        FileCommand{"ExportWorkbook",
                    [](TypingTest& t) {
                      t.prompts.savePath = t.dir.filePath("list.xlsx");
                      t.Action("ExportWorkbookAction")->trigger();
                    },
                    FileCommand::Writes},
        FileCommand{"ExportPdf",
                    [](TypingTest& t) {
                      t.prompts.savePath = t.dir.filePath("list.pdf");
                      t.Action("ExportPdfAction")->trigger();
                    },
                    FileCommand::Writes}),
    [](const testing::TestParamInfo<FileCommand>& info) { return std::string(info.param.name); });

}  // namespace
