#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>
#include <exception>

#include "linelist/csv_reader.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetWindow.h"
#include "ui/Guard.h"
#include "ui/Locale.h"
#include "ui/Questions.h"
#include "ui/Settings.h"

// The sheet's files: opening, saving, asking before changes are lost, the
// recent files and the autosaved copy.
namespace tarvalin {

namespace {

constexpr int kRecentCount = 8;
const char* const kRecentKey = "takeoff/recentFiles";
const QString kFilter = "工程量清单 (*.csv);;所有文件 (*)";

}  // namespace

void SheetWindow::Adopt(linelist::Document document, const QString& path, bool modified) {
  model_->Reset(std::move(document));
  path_ = path;
  if (modified) {
    // A restored sheet has changes its file lacks: one step that undo cannot
    // take back keeps it marked as modified until saved.
    model_->UndoStack()->resetClean();
  } else {
    model_->UndoStack()->setClean();
  }
  autosaved_ = !modified;
  UpdateTitle();
  UpdateSummary();
}

void SheetWindow::New() {
  if (!MayClose()) return;
  Adopt(linelist::Document(DecimalSeparator()), QString(), false);
}

void SheetWindow::Open() {
  if (!MayClose()) return;
  const QString folder = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
  const QString path = Ask().AskOpenPath(this, "打开工程量清单", folder, kFilter);
  if (!path.isEmpty()) OpenFile(path);
}

bool SheetWindow::OpenFile(const QString& path) {
  try {
    linelist::Document document =
        linelist::Document::Read(QFile::encodeName(path).toStdString(), DecimalSeparator());
    recovery_.Remove();
    Adopt(std::move(document), QFileInfo(path).absoluteFilePath(), false);
    UpdateRecent(path_);
    return true;
  } catch (const linelist::CsvError& e) {
    // One substitution: a file named "%2.csv" must not take the line number.
    Refuse(QString("无法打开“%1”：第 %2 行：%3")
               .arg(QFileInfo(path).fileName(), QString::number(e.line),
                    QString::fromStdString(e.what())));
  } catch (const std::exception& e) {
    Refuse(QString("无法打开“%1”：%2")
               .arg(QFileInfo(path).fileName(), QString::fromStdString(e.what())));
  }
  return false;
}

bool SheetWindow::WriteTo(const QString& path) {
  const std::string text = model_->Document().CsvText();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    Refuse(QString("无法保存“%1”：%2").arg(path, file.errorString()));
    return false;
  }
  path_ = QFileInfo(path).absoluteFilePath();
  model_->UndoStack()->setClean();
  recovery_.Remove();
  autosaved_ = true;
  UpdateRecent(path_);
  UpdateTitle();
  return true;
}

bool SheetWindow::Save() {
  if (!TakeTyping()) return false;
  return path_.isEmpty() ? SaveAs() : WriteTo(path_);
}

bool SheetWindow::SaveAs() {
  if (!TakeTyping()) return false;
  QString suggested = path_;
  if (suggested.isEmpty()) {
    suggested = ProjectName().isEmpty() ? "工程量清单.csv" : ProjectName() + ".csv";
  }
  QString path = Ask().AskSavePath(this, "保存工程量清单", suggested, kFilter);
  if (!path.isEmpty() && !path.contains('.')) path += ".csv";
  return !path.isEmpty() && WriteTo(path);
}

void SheetWindow::DropChanges() {
  QUndoStack* undo = model_->UndoStack();
  recovery_.Remove();
  if (undo->cleanIndex() >= 0) {
    undo->setIndex(undo->cleanIndex());
  } else if (path_.isEmpty() || !OpenFile(path_)) {
    Adopt(linelist::Document(DecimalSeparator()), QString(), false);
  }
  autosaved_ = true;
}

bool SheetWindow::MayClose() {
  if (!TakeTyping()) return false;
  if (!IsModified()) return true;
  const QString name = path_.isEmpty() ? "未命名清单" : QFileInfo(path_).fileName();
  const QString question = QString("“%1”已修改。\n是否保存修改？").arg(name);
  switch (Ask().AskUnsaved(isVisible() ? this : nullptr, Caption(), question)) {
    case Questions::Unsaved::Save:
      return Save();
    case Questions::Unsaved::Discard:
      DropChanges();
      return true;
    case Questions::Unsaved::Cancel:
      return false;
  }
  return false;
}

bool SheetWindow::OfferRecovery() {
  const std::vector<Recovery::Left> left = Recovery::LeftBehind();
  if (left.empty()) return false;
  const Recovery::Left& newest = left.front();
  const QString origin = newest.origin.isEmpty() ? "未命名清单" : newest.origin;
  const QString question = QString("找到上次未保存的工程量清单（%1，自动保存于 %2）。\n是否恢复？")
                               .arg(origin, newest.when.toString("yyyy-MM-dd HH:mm:ss"));
  bool restored = false;
  if (Ask().AskRestore(nullptr, Caption(), question)) {
    try {
      linelist::Document document = linelist::Document::Read(
          QFile::encodeName(newest.csvPath).toStdString(), DecimalSeparator());
      Adopt(std::move(document), newest.origin, true);
      restored = true;
      ShowSheet();
    } catch (const std::exception& e) {
      Ask().Refuse(nullptr, Caption(),
                   QString("无法恢复：%1").arg(QString::fromStdString(e.what())));
    }
  }
  for (const Recovery::Left& l : left) Recovery::Forget(l);
  // The restored sheet is now this program's own copy to keep safe.
  if (restored) Autosave();
  return restored;
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  if (MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void SheetWindow::Autosave() {
  if (autosaved_) return;
  if (!IsModified()) {
    recovery_.Remove();
  } else if (!recovery_.Write(model_->Document().CsvText(), path_)) {
    statusBar()->showMessage("无法写入自动保存的副本", 5000);
    return;
  }
  autosaved_ = true;
}

void SheetWindow::UpdateRecent(const QString& added) {
  QSettings settings = tarvalin::UserSettings();
  QStringList recent = settings.value(kRecentKey).toStringList();
  if (!added.isEmpty()) {
    recent.removeAll(added);
    recent.prepend(added);
    while (recent.size() > kRecentCount) recent.removeLast();
    settings.setValue(kRecentKey, recent);
  }
  recentMenu_->clear();
  for (const QString& path : recent) {
    QAction* action = recentMenu_->addAction(QFileInfo(path).fileName());
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, Guard([this, path] {
              if (MayClose()) OpenFile(path);
            }));
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

}  // namespace tarvalin
