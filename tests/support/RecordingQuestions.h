#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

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
  QString AskOpenPath(QWidget*, const QString&, const QString&, const QString&) override {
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
  int AskChoice(QWidget*, const QString&, const QString& question, const QStringList&) override {
    said.push_back("choice: " + question.toStdString());
    return choice;
  }
  // The test answers a dialog by working its controls, as a user would.
  int RunDialog(QDialog& dialog) override {
    said.push_back("dialog: " + dialog.windowTitle().toStdString());
    return answerDialog ? answerDialog(dialog) : 0;
  }

  Unsaved unsaved = Unsaved::Cancel;
  Changed changed = Changed::Cancel;
  bool discard = false;
  // Answers to AskRecovery in turn; then 以后再说.
  std::vector<Choice> recovery;
  bool goOn = false;
  QString openPath, savePath;
  int choice = 0;
  std::function<int(QDialog&)> answerDialog;
  std::vector<std::string> said;
};
