#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "SheetTest.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"
#include "ui/Settings.h"

namespace {

using tarvalin::SheetWindow;

int NameColumn(const linelist::Document& doc) {
  return doc.ColumnFor("line");
}

// The lines' names in order, then what the sheet asked or showed.
std::string Effect(const SheetWindow& sheet, const RecordingQuestions& prompts) {
  const linelist::Document& doc = sheet.Document();
  std::string effect;
  for (std::size_t row = 0; row < doc.RowCount(); ++row) {
    effect += (row > 0 ? "," : "") + std::string(doc.Field(row, NameColumn(doc)));
  }
  for (const std::string& said : prompts.said) effect += " | " + said;
  for (const QDialog* dialog : sheet.findChildren<QDialog*>()) {
    if (dialog->isVisible()) effect += " | shows: " + dialog->windowTitle().toStdString();
  }
  return effect;
}

// Every key the sheet's manual lists, pressed where a user's keys go, on a
// sheet of three unsaved lines with the second line's name current.
TEST(SheetShortcuts, EveryKeyTheManualListsDoesWhatItSays) {
  const std::string unsaved = " | unsaved: “未命名清单”已修改。\n是否保存修改？";
  // A new list is saved where the user last was.
  QTemporaryDir last;
  tarvalin::UserSettings().setValue("files/lastFolder", last.path());
  const std::string saveAs = " | save as: " + last.path().toStdString() + "/工程量清单.csv";
  const struct {
    std::vector<const char*> keys;
    std::string effect;
  } cases[] = {
      {{"Ctrl+Return"}, "P-1,P-2,P-3,"},
      {{"Ctrl+I"}, "P-1,,P-2,P-3"},
      {{"Ctrl+D"}, "P-1,P-1,P-3"},
      {{"Ctrl+Shift+D"}, "P-1,P-2,P-2,P-3"},
      {{"Ctrl+-"}, "P-1,P-3"},
      {{"Alt+Up"}, "P-2,P-1,P-3"},
      {{"Alt+Down"}, "P-1,P-3,P-2"},
      {{"Del"}, "P-1,,P-3"},
      {{"Ctrl+Z"}, "P-1,P-2"},
      {{"Ctrl+Z", "Ctrl+Y"}, "P-1,P-2,P-3"},
      {{"Ctrl+Z", "Ctrl+Shift+Z"}, "P-1,P-2,P-3"},
      {{"Ctrl+C", "Down", "Ctrl+V"}, "P-1,P-2,P-2"},
      {{"Ctrl+C", "Ctrl+Shift+V"}, "P-1,P-2,P-2,P-3"},
      {{"Ctrl+X"}, "P-1,,P-3"},
      {{"Ctrl+X", "Down", "Ctrl+V"}, "P-1,,P-2"},
      {{"Ctrl+N"}, "P-1,P-2,P-3" + unsaved},
      {{"Ctrl+O"}, "P-1,P-2,P-3" + unsaved},
      {{"Ctrl+W"}, "P-1,P-2,P-3" + unsaved},
      {{"Ctrl+S"}, "P-1,P-2,P-3" + saveAs},
      {{"Ctrl+Shift+S"}, "P-1,P-2,P-3" + saveAs},
      {{"Ctrl+P"}, "P-1,P-2,P-3 | print: 打印计算书"},
      {{"Ctrl+F"}, "P-1,P-2,P-3 | shows: 查找和替换"},
      {{"Ctrl+H"}, "P-1,P-2,P-3 | shows: 查找和替换"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.back());
    RecordingQuestions prompts;
    SheetWindow sheet;
    for (const char* line : {"P-1", "P-2", "P-3"}) {
      sheet.AddLine({{"kind", "管道"}, {"line", line}, {"diameter", "100"}, {"length", "10"}});
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    const QModelIndex current = sheet.Model()->index(1, NameColumn(sheet.Document()));
    sheet.View()->setCurrentIndex(current);
    sheet.View()->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    sheet.View()->setFocus();
    for (const char* keys : c.keys) {
      QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
    }
    EXPECT_EQ(Effect(sheet, prompts), c.effect);
  }
}

}  // namespace
