#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "../takeoff/SheetTest.h"
#include "app/Application.h"
#include "calculator/Unit1c.h"
#include "takeoff/SheetWindow.h"

// The calculator and the take-off sheet as the program puts them together.
namespace {

TEST(SheetAndMainWindow, UnsavedChangesAskBeforeTheProgramCloses) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::Application app;
  app.ShowMainWindow();
  QWidget* main = app.Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  // Nothing unsaved: the main window closes at once, no question asked.
  EXPECT_TRUE(main->close());
  EXPECT_TRUE(prompts.said.empty());
  app.ShowMainWindow();

  app.Sheet()->AddLine(
      {{"kind", "pipe"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}});
  prompts.unsaved = RecordingQuestions::Unsaved::Cancel;
  EXPECT_FALSE(main->close());
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(app.Sheet()->close());
  EXPECT_TRUE(app.Sheet()->isVisible());
  EXPECT_EQ(prompts.said.size(), 2u);
  EXPECT_EQ(prompts.said[0], "unsaved: “未命名清单”已修改。\n是否保存修改？");

  // Save, with no file yet: the save dialog, then the program may end.
  prompts.unsaved = RecordingQuestions::Unsaved::Save;
  prompts.savePath = dir.filePath("saved.csv");
  EXPECT_TRUE(main->close());
  EXPECT_TRUE(ReadFile(prompts.savePath).contains("pipe,,100,10,50"));

  // Discard drops the changes back to the saved file.
  app.ShowMainWindow();
  app.Sheet()->AddLine(
      {{"kind", "pipe"}, {"diameter", "200"}, {"length", "10"}, {"thickness", "50"}});
  prompts.unsaved = RecordingQuestions::Unsaved::Discard;
  EXPECT_TRUE(app.Sheet()->close());
  EXPECT_EQ(app.Sheet()->Document().RowCount(), 1u);
  EXPECT_FALSE(app.Sheet()->IsModified());
}

// An installer asks the program to close: it closes as its user closes it,
// asking about unsaved work, which a cancel keeps open.
TEST(SheetAndMainWindow, AskedToQuitItAsksAboutUnsavedWork) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::Application app;
  app.ShowMainWindow();
  QWidget* main = app.Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  app.Sheet()->AddLine(
      {{"kind", "pipe"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}});
  prompts.unsaved = RecordingQuestions::Unsaved::Cancel;
  app.TakeQuit();
  EXPECT_TRUE(main->isVisible());
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0], "unsaved: “未命名清单”已修改。\n是否保存修改？");

  prompts.unsaved = RecordingQuestions::Unsaved::Save;
  prompts.savePath = dir.filePath("saved.csv");
  app.TakeQuit();
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(ReadFile(prompts.savePath).contains("pipe,,100,10,50"));
}

TEST(SheetAndMainWindow, AFileNamedAtStartOpensInTheSheet) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::Application app;
  app.ShowMainWindow();
  const QString path =
      WriteFile(dir, "lines.csv", "kind,diameter,length,thickness,project\npipe,100,10,50,Plant\n");
  ASSERT_TRUE(app.OpenInSheet(path));
  EXPECT_TRUE(app.Sheet()->isVisible());
  EXPECT_EQ(app.Sheet()->ProjectName(), "Plant");
  EXPECT_EQ(app.Sheet()->Document().ResultsOf(0).anticorrosionArea, "3.14");
  // Named again while the sheet has it open with changes: nothing is asked or lost.
  app.Sheet()->AddLine({{"kind", "pipe"}, {"diameter", "200"}, {"length", "1"}});
  ASSERT_TRUE(app.OpenInSheet(dir.path() + "/./lines.csv"));
  EXPECT_EQ(app.Sheet()->Document().RowCount(), 2u);
  EXPECT_TRUE(prompts.said.empty());
  app.Sheet()->Model()->UndoStack()->undo();
  EXPECT_FALSE(app.OpenInSheet(dir.filePath("missing.csv")));
  EXPECT_EQ(app.Sheet()->Document().RowCount(), 1u);
  ASSERT_EQ(prompts.said.size(), 1u);
  EXPECT_EQ(prompts.said[0].rfind("refused: 无法打开“missing.csv”", 0), 0u) << prompts.said[0];
}

// What a later start of the program hands over: a list waits while a dialog
// is open, as opening it beneath would change the sheet behind the dialog.
TEST(SheetAndMainWindow, WhatALaterStartAsksForWaitsForAnOpenDialog) {
  QTemporaryDir dir;
  RecordingQuestions prompts;
  tarvalin::Application app;
  app.ShowMainWindow();
  QWidget* main = app.Form1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  // Nothing named: the main window, closed meanwhile, is shown again.
  ASSERT_TRUE(main->close());
  app.TakeRequest({});
  EXPECT_TRUE(main->isVisible());

  const QString path =
      WriteFile(dir, "lines.csv", "kind,diameter,length,thickness,project\npipe,100,10,50,Plant\n");
  QDialog dialog(main);
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  app.TakeRequest({path});
  QTest::qWait(500);
  EXPECT_TRUE(app.Sheet()->FilePath().isEmpty());
  dialog.accept();
  for (int i = 0; i < 100 && app.Sheet()->FilePath().isEmpty(); ++i) QTest::qWait(50);
  EXPECT_EQ(app.Sheet()->FilePath(), QFileInfo(path).absoluteFilePath());
  EXPECT_EQ(app.Sheet()->ProjectName(), "Plant");
  EXPECT_TRUE(app.Sheet()->isVisible());
  EXPECT_TRUE(prompts.said.empty());
}

}  // namespace
