#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ModalWatchdog.h"
#include "ui/Questions.h"

// Installed while it lives: records what the windows would have asked or
// told, and answers as the test says, so that no modal box waits for a click.
class RecordingQuestions : public tarvalin::Questions {
 public:
  RecordingQuestions() { tarvalin::InstallQuestions(this); }
  ~RecordingQuestions() override { tarvalin::InstallQuestions(nullptr); }
  RecordingQuestions(const RecordingQuestions&) = delete;
  RecordingQuestions& operator=(const RecordingQuestions&) = delete;

  void Notice(const QString& text) override { said.push_back("notice: " + text.toStdString()); }
  void Error(const QString& text) override { said.push_back("error: " + text.toStdString()); }
  void Refuse(QWidget*, const QString&, const QString& message) override {
    said.push_back("refused: " + message.toStdString());
  }
  Unsaved AskUnsaved(QWidget*, const QString&, const QString& question) override {
    said.push_back("unsaved: " + question.toStdString());
    return unsaved;
  }
  Changed AskChanged(QWidget*, const QString&, const QString& question) override {
    said.push_back("changed: " + question.toStdString());
    return changed;
  }
  bool AskDiscard(QWidget*, const QString&, const QString& question) override {
    said.push_back("discard: " + question.toStdString());
    return discard;
  }
  // Said as "recovery: " and a row of cells joined by " | " per copy offered.
  Choice AskRecovery(QWidget*, const QString&, const QString&, const QStringList&,
                     const QList<QStringList>& rows) override {
    std::string offered = "recovery:";
    for (const QStringList& row : rows) offered += " [" + row.join(" | ").toStdString() + "]";
    said.push_back(offered);
    if (recovery.empty()) return {};
    const Choice next = recovery.front();
    recovery.erase(recovery.begin());
    return next;
  }
  bool AskGoOn(QWidget*, const QString&, const QString& question, const QString&) override {
    said.push_back("go on: " + question.toStdString());
    return goOn;
  }
  QString AskOpenPath(QWidget*, const QString&, const QString& folder, const QString&) override {
    openedIn = folder;
    return openPath;
  }
  QString AskSavePath(QWidget*, const QString&, const QString& suggested, const QString&) override {
    said.push_back("save as: " + suggested.toStdString());
    return savePath;
  }
  bool AskPrinter(QWidget*, const QString& title, QPrinter&) override {
    said.push_back("print: " + title.toStdString());
    return false;
  }
  // Said with the paper it opens on; the page setup the test gives, if it
  // gives one, as if accepted.
  bool AskPageSetup(QWidget*, const QString& title, QPrinter& printer) override {
    said.push_back("page setup: " + title.toStdString() + " " +
                   printer.pageLayout().pageSize().name().toStdString());
    if (!pageLayout) return false;
    printer.setPageLayout(*pageLayout);
    return true;
  }
  int AskChoice(QWidget*, const QString&, const QString& question, const QStringList&) override {
    said.push_back("choice: " + question.toStdString());
    return choice;
  }
  // The test answers a dialog by working its controls, as a user would; it
  // may show the dialog meanwhile, and the watchdog leaves it be.
  int RunDialog(QDialog& dialog) override {
    said.push_back("dialog: " + dialog.windowTitle().toStdString());
    if (!answerDialog) return QDialog::Rejected;
    const support::WorkedByTest worked(dialog);
    return answerDialog(dialog);
  }

  Unsaved unsaved = Unsaved::Cancel;
  Changed changed = Changed::Cancel;
  bool discard = false;
  // Answers to AskRecovery in turn; then 以后再说.
  std::vector<Choice> recovery;
  bool goOn = false;
  QString openPath, savePath;
  QString openedIn;  // the folder the last open dialog started in
  int choice = 0;
  std::function<int(QDialog&)> answerDialog;
  std::optional<QPageLayout> pageLayout;
  std::vector<std::string> said;
};
