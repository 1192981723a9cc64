#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QDialog;
class QWidget;

// Every modal box and file dialog the windows show goes through one
// Questions. The features write the words; this knows how to ask. Tests
// install a recorder, so no modal box waits for a click.
namespace tarvalin {

// The caption of the calculator's notices and error boxes: the executable's
// file name up to its first ".", first character kept and the rest lower-cased.
QString TitleFromExecutable(const QString& path);
QString ApplicationTitle();

class Questions {
 public:
  enum class Unsaved { Save, Discard, Cancel };

  virtual ~Questions() = default;
  // A notice or an error box with one OK button, centred on the screen and
  // titled with ApplicationTitle().
  virtual void Notice(const QString& text) = 0;
  virtual void Error(const QString& text) = 0;
  // A warning over parent: what was asked for cannot be done, and why.
  virtual void Refuse(QWidget* parent, const QString& title, const QString& message) = 0;
  // Changes are about to be lost: 保存, 不保存 or 取消.
  virtual Unsaved AskUnsaved(QWidget* parent, const QString& title, const QString& question) = 0;
  // A file changed by someone else since it was read: 覆盖, 另存为, 重新载入 or 取消.
  enum class Changed { Overwrite, SaveAs, Reload, Cancel };
  virtual Changed AskChanged(QWidget* parent, const QString& title, const QString& question) = 0;
  // Unsaved changes would be given up for something else: 丢弃修改 (true) or 取消.
  virtual bool AskDiscard(QWidget* parent, const QString& title, const QString& question) = 0;
  // Things left behind, one row of texts under columns each: the row to
  // restore (恢复) or to discard (丢弃, asked again first), or none of them
  // for now (以后再说, or the window closed).
  struct Choice {
    enum class Action { Restore, Discard, Later } action = Action::Later;
    int row = -1;
  };
  virtual Choice AskRecovery(QWidget* parent, const QString& title, const QString& text,
                             const QStringList& columns, const QList<QStringList>& rows) = 0;
  // Going on costs something the question names: goOn (true) or 取消, the default.
  virtual bool AskGoOn(QWidget* parent, const QString& title, const QString& question,
                       const QString& goOn) = 0;
  // A file to read or to write; empty when the user cancels.
  virtual QString AskOpenPath(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) = 0;
  virtual QString AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                              const QString& filter) = 0;
  // The system's print dialog for printer; false when the user cancels.
  virtual bool AskPrinter(QWidget* parent, const QString& title, QPrinter& printer) = 0;
  // The page setup dialog for printer's paper, orientation and margins, which
  // it sets when the user accepts; false when the user cancels.
  virtual bool AskPageSetup(QWidget* parent, const QString& title, QPrinter& printer) = 0;
  // One of several answers, by its index; the last is what Escape gives.
  virtual int AskChoice(QWidget* parent, const QString& title, const QString& question,
                        const QStringList& answers) = 0;
  // A dialog of the feature's own, run modally: QDialog::Accepted or Rejected.
  virtual int RunDialog(QDialog& dialog) = 0;
};

// The questions installed, or the real boxes and dialogs.
Questions& Ask();
// nullptr restores the real boxes and dialogs.
void InstallQuestions(Questions* questions);

}  // namespace tarvalin
