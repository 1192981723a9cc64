#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <string>

#include "support/Process.h"
#include "support/RecordingQuestions.h"
#include "ui/Questions.h"

namespace {

const char* const kChild = "TARVALIN_WATCHDOG_CHILD";

// Run by the tests below in a process of their own, a watchdog of 300 ms.
TEST(Forgetful, WaitsForAMessageBoxNoOneAnswers) {
  if (qEnvironmentVariableIsEmpty(kChild)) GTEST_SKIP() << "run by ModalWatchdog";
  QMessageBox box(QMessageBox::Warning, "无人回答", "等一个回答", QMessageBox::Ok);
  const int answer = box.exec();
  std::printf("exec returned %d\n", answer);
}

TEST(Forgetful, LeavesAModalDialogShown) {
  if (qEnvironmentVariableIsEmpty(kChild)) GTEST_SKIP() << "run by ModalWatchdog";
  // Kept for the life of the process, as a forgotten window would be.
  static QDialog* const dialog = new QDialog;
  dialog->setWindowTitle("忘了关");
  dialog->setModal(true);
  dialog->show();
}

// A dialog handed to the test through the seam stays open as long as the
// test works it, past the watchdog's patience.
TEST(Forgetful, WorksADialogThroughTheSeamForASecond) {
  if (qEnvironmentVariableIsEmpty(kChild)) GTEST_SKIP() << "run by ModalWatchdog";
  RecordingQuestions prompts;
  prompts.answerDialog = [](QDialog& dialog) {
    dialog.show();
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    QTest::qWait(1000);
    EXPECT_TRUE(dialog.isVisible());
    dialog.accept();
    return dialog.result();
  };
  QDialog dialog;
  dialog.setWindowTitle("慢慢填");
  dialog.setModal(true);
  EXPECT_EQ(tarvalin::Ask().RunDialog(dialog), QDialog::Accepted);
}

TEST(Forgetful, AnswersItsOwnBox) {
  if (qEnvironmentVariableIsEmpty(kChild)) GTEST_SKIP() << "run by ModalWatchdog";
  QMessageBox box(QMessageBox::Information, "有人回答", "马上回答", QMessageBox::Ok);
  QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
  EXPECT_EQ(box.exec(), QMessageBox::Ok);
}

support::ProcessResult RunForgetful(const std::string& filter) {
  return support::RunProgram(
      QCoreApplication::applicationFilePath().toStdString(), {"--gtest_filter=" + filter},
      {.environment = {{kChild, "1"}, {"TARVALIN_MODAL_PATIENCE_MS", "300"}}});
}

// The stray box is closed, the test fails saying which and goes on, and the
// next test runs and passes.
TEST(ModalWatchdog, ClosesADialogNoOneAnswersAndFailsTheTest) {
  const support::ProcessResult run =
      RunForgetful("Forgetful.WaitsForAMessageBoxNoOneAnswers:Forgetful.AnswersItsOwnBox");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("a modal QMessageBox “无人回答” waited 300 ms for an answer no test "
                         "gave; closed"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("exec returned 0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[  FAILED  ] Forgetful.WaitsForAMessageBoxNoOneAnswers"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("[       OK ] Forgetful.AnswersItsOwnBox"), std::string::npos) << run.out;
}

TEST(ModalWatchdog, FailsATestThatLeavesAModalDialogShown) {
  const support::ProcessResult run = RunForgetful("Forgetful.LeavesAModalDialogShown");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("a modal QDialog “忘了关” was left open"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[  FAILED  ] Forgetful.LeavesAModalDialogShown"), std::string::npos)
      << run.out;
}

TEST(ModalWatchdog, LeavesADialogTheTestWorksThroughTheSeam) {
  const support::ProcessResult run = RunForgetful("Forgetful.WorksADialogThroughTheSeamForASecond");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[       OK ] Forgetful.WorksADialogThroughTheSeamForASecond"),
            std::string::npos)
      << run.out;
}

}  // namespace
