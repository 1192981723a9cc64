#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QUndoStack>
#include <exception>
#include <optional>
#include <vector>

#include "linelist/file/file_stamp.h"
#include "linelist/file/read_failure.h"
#include "linelist/file/writers.h"
#include "linelist/words/wording.h"
#include "takeoff/ColumnMapDialog.h"
#include "takeoff/DockShare.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetNames.h"
#include "takeoff/SheetWindow.h"
#include "ui/Folders.h"
#include "ui/Guard.h"
#include "ui/Locale.h"
#include "ui/Placement.h"
#include "ui/Questions.h"
#include "ui/Settings.h"

// The sheet's files: opening, saving, asking before changes are lost, the
// recent files and the autosaved copy.
namespace tarvalin {

namespace {

constexpr int kRecentCount = 8;
const char* const kRecentKey = "takeoff/recentFiles";
const QString kFilter = "工程量清单 (*.csv);;所有文件 (*)";

// A copy left behind as the user is shown it: from its summary, unread.
struct RecoveryOffer {
  Recovery::Left left;
  QString error;    // why it could not be read, once that was tried
  QStringList row;  // file, time, lines
};

RecoveryOffer Listed(Recovery::Left left) {
  RecoveryOffer offer{std::move(left), QString(), {}};
  const QString file =
      offer.left.origin.isEmpty() ? sheet::kUntitled : QDir::toNativeSeparators(offer.left.origin);
  const QString lines = offer.left.lines ? QString::number(*offer.left.lines) : "—";
  offer.row = {file, offer.left.when.toString("yyyy-MM-dd HH:mm:ss"), lines};
  return offer;
}

// The chosen copy, read now; nothing when it cannot be, and its row says so.
std::optional<linelist::Document> ReadCopy(RecoveryOffer& offer) {
  try {
    return linelist::Document::Read(QFile::encodeName(offer.left.csvPath).toStdString(),
                                    DecimalSeparator());
  } catch (const std::exception&) {
    const linelist::ReadFailure failure = linelist::WhyNotRead(linelist::Language::Chinese);
    offer.error = QString::fromStdString(failure.reason);
    if (failure.line > 0) offer.error = QString("第 %1 行：").arg(failure.line) + offer.error;
  }
  offer.row[2] = "无法读取";
  return std::nullopt;
}

// Why a file could not be opened, from the exception being handled.
QString WhyNotOpened(const QString& path) {
  return QString::fromStdString(linelist::CannotOpenText(
      QFileInfo(path).fileName().toStdString(), linelist::WhyNotRead(linelist::Language::Chinese)));
}

linelist::FileStamp StampOf(const QString& path) {
  return linelist::StampOf(QFile::encodeName(path).toStdString());
}

}  // namespace

void SheetWindow::Adopt(linelist::Document document, const QString& path, bool modified) {
  gb18030_ = document.ReadAsGb18030();
  model_->Reset(std::move(document));
  path_ = path;
  mapped_ = false;
  if (modified) {
    // A restored sheet has changes its file lacks: one step that undo cannot
    // take back keeps it marked as modified until saved.
    model_->UndoStack()->resetClean();
  } else {
    model_->UndoStack()->setClean();
  }
  autosaved_ = !modified;
  UpdateTitle();
  UpdateProperties();
  UpdateTotals();
}

void SheetWindow::New() {
  if (!MayClose()) return;
  Adopt(linelist::Document(DecimalSeparator()), QString(), false);
  stamp_ = {};
}

void SheetWindow::Open() {
  if (!MayClose()) return;
  const QString folder = path_.isEmpty() ? StartingFolder() : QFileInfo(path_).absolutePath();
  const QString path = Ask().AskOpenPath(this, "打开工程量清单", folder, kFilter);
  if (!path.isEmpty()) Open(path);
}

bool SheetWindow::Open(const QString& path) {
  if (!TakeTyping()) return false;
  if (SheetWindow* holder = Holding(path)) {
    holder->ShowSheet();
    // Changed on disk since that window read it: read as it is now, asking
    // first where unsaved lines would go.
    if (QFileInfo::exists(holder->path_) &&
        linelist::ChangedSince(holder->stamp_, StampOf(holder->path_))) {
      holder->Reload();
    }
    return true;
  }
  return MayClose() && OpenFile(path);
}

SheetWindow* SheetWindow::Holding(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const linelist::FileStamp wanted = StampOf(path);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* sheet = dynamic_cast<SheetWindow*>(widget);
    // A closed sheet has nothing unsaved and may read its file afresh.
    if (sheet == nullptr || sheet->path_.isEmpty()) continue;
    if (!sheet->isVisible() && !sheet->IsModified()) continue;
    if (sheet->path_ == absolute || linelist::SameFile(StampOf(sheet->path_), wanted)) {
      return sheet;
    }
  }
  return nullptr;
}

bool SheetWindow::OpenFile(const QString& path) {
  try {
    return ReadList(path, nullptr);
  } catch (const linelist::HeaderError&) {
    return OpenMapped(path);
  } catch (const std::exception&) {
    Refuse(WhyNotOpened(path));
  }
  return false;
}

bool SheetWindow::OpenMapped(const QString& path) {
  try {
    const std::optional<linelist::ColumnMapping> mapping = AskColumnMapping(this, path);
    return mapping && ReadList(path, &*mapping);
  } catch (const std::exception&) {
    Refuse(WhyNotOpened(path));
  }
  return false;
}

bool SheetWindow::ReadList(const QString& path, const linelist::ColumnMapping* mapping) {
  // Stamped before it is read: a change made while reading shows as one.
  const linelist::FileStamp stamp = StampOf(path);
  linelist::Document document =
      linelist::Document::Read(QFile::encodeName(path).toStdString(), DecimalSeparator(), mapping);
  recovery_.Remove();
  Adopt(std::move(document), QFileInfo(path).absoluteFilePath(), false);
  mapped_ = mapping != nullptr;
  stamp_ = stamp;
  UpdateRecent(path_);
  // Said where it stays in view: the list is open, and what was made of it.
  QStringList notices;
  for (const linelist::Notice& notice : model_->Document().ReadNotices()) {
    notices << QString("第 %1 行：").arg(notice.line) +
                   QString::fromStdString(
                       linelist::NoticeReason(notice, linelist::Language::Chinese));
  }
  if (!notices.isEmpty()) statusBar()->showMessage(notices.join("；"));
  RememberFolderOf(path_);
  return true;
}

bool SheetWindow::MayReplaceStrayBytes() {
  const std::vector<std::size_t> rows = model_->Document().StrayByteRows();
  if (rows.empty()) return true;
  QStringList numbers;
  for (std::size_t i = 0; i < rows.size() && i < 10; ++i) numbers << QString::number(rows[i] + 1);
  if (rows.size() > 10) numbers.last() += " 等";
  const QString question = QString(
                               "第 %1 行读入时含有不是 UTF-8 的字节，表中显示为 \uFFFD。\n"
                               "保存后这些字节将一律替换为 \uFFFD（U+FFFD），原来的字节不再保留。\n"
                               "是否仍要保存？")
                               .arg(numbers.join("、"));
  return Ask().AskGoOn(this, Caption(), question, "保存");
}

bool SheetWindow::WriteTo(const QString& path) {
  // A folder gone since (deleted, moved, a stick pulled out) is named: the
  // system says only that there is no such file.
  const QFileInfo file(path);
  if (!file.dir().exists()) {
    Refuse("无法保存“" + QDir::toNativeSeparators(path) + "”：文件夹“" +
           QDir::toNativeSeparators(file.absolutePath()) +
           "”已不存在（可能已被删除或移动，或所在的 U 盘已拔出）。请用“另存为”保存到其他文件夹");
    return false;
  }
  if (!MayReplaceStrayBytes()) return false;
  // Written as tarvalin-batch writes its output: a failed write (QSaveFile
  // once committed an empty file on a full disk) leaves the file as it was.
  // Streamed, so a long list is not held twice while it is saved.
  try {
    linelist::WriteCsvFile(model_->Document(), QFile::encodeName(path).toStdString());
  } catch (const std::exception&) {
    // The file is as it was and the sheet keeps its changes: the user may
    // close the other program and save again, or save elsewhere.
    Refuse(QString("无法保存“%1”：%2")
               .arg(QDir::toNativeSeparators(path),
                    QString::fromStdString(linelist::WhyNotWritten(linelist::Language::Chinese))));
    return false;
  }
  path_ = QFileInfo(path).absoluteFilePath();
  mapped_ = false;
  stamp_ = StampOf(path_);
  // Said once, where it happens: a spreadsheet's GBK list is UTF-8 from now on.
  if (gb18030_) {
    statusBar()->showMessage(QString("“%1”读入时是 GB18030（GBK）编码，现已按 UTF-8（带 BOM）保存，"
                                     "并写入了计算结果列（列名为英文）；Excel 和 WPS 照常打开")
                                 .arg(QFileInfo(path).fileName()));
    gb18030_ = false;
  }
  model_->ForgetStrayBytes();
  model_->UndoStack()->setClean();
  recovery_.Remove();
  autosaved_ = true;
  UpdateRecent(path_);
  RememberFolderOf(path_);
  UpdateTitle();
  return true;
}

bool SheetWindow::Save() {
  if (!TakeTyping()) return false;
  return path_.isEmpty() || mapped_ ? SaveAs() : WriteOver(path_);
}

bool SheetWindow::WriteOver(const QString& path) {
  if (!linelist::ChangedSince(stamp_, StampOf(path))) return WriteTo(path);
  const QString question =
      QString(
          "“%1”在读入或上次保存之后已被其他程序或窗口修改。\n"
          "覆盖会丢失那些修改；另存为会另存一份；重新载入会读入文件现在的内容。")
          .arg(QFileInfo(path).fileName());
  switch (Ask().AskChanged(this, Caption(), question)) {
    case Questions::Changed::Overwrite:
      return WriteTo(path);
    case Questions::Changed::SaveAs:
      return SaveAs();
    case Questions::Changed::Reload:
      Reload();
      return false;
    case Questions::Changed::Cancel:
      return false;
  }
  return false;
}

void SheetWindow::Reload() {
  const QString question =
      QString("重新载入“%1”将丢弃清单中尚未保存的修改。").arg(QFileInfo(path_).fileName());
  if (IsModified() && !Ask().AskDiscard(this, Caption(), question)) return;
  OpenFile(path_);
}

bool SheetWindow::SaveAs() {
  if (!TakeTyping()) return false;
  QString suggested = path_;
  if (mapped_) {
    const QFileInfo file(path_);
    suggested = file.dir().filePath(file.completeBaseName() + "-" + sheet::kTitle + sheet::kSuffix);
  } else if (suggested.isEmpty()) {
    suggested =
        QDir(StartingFolder())
            .filePath((ProjectName().isEmpty() ? sheet::kTitle : ProjectName()) + sheet::kSuffix);
  }
  QString path = Ask().AskSavePath(this, "保存工程量清单", suggested, kFilter);
  if (!path.isEmpty() && !path.contains('.')) path += sheet::kSuffix;
  if (path.isEmpty()) return false;
  // Saved as the file it came from, it is checked as a save is.
  const bool own = !path_.isEmpty() && (QFileInfo(path).absoluteFilePath() == path_ ||
                                        linelist::SameFile(StampOf(path), StampOf(path_)));
  return own ? WriteOver(path) : WriteTo(path);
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
  const QString name = path_.isEmpty() ? sheet::kUntitled : QFileInfo(path_).fileName();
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
  std::vector<Recovery::Left> left = Recovery::LeftBehind();
  std::vector<RecoveryOffer> offers;
  for (Recovery::Left& copy : left) offers.push_back(Listed(std::move(copy)));
  const QString text = QString(
                           "以下工程量清单在程序意外结束时尚未保存，自动保存的副本在 %1。\n"
                           "选择一份恢复到清单中；未恢复也未丢弃的副本会保留，下次启动时再次列出。")
                           .arg(QDir::toNativeSeparators(Recovery::Folder()));
  while (!offers.empty()) {
    QList<QStringList> rows;
    for (const RecoveryOffer& offer : offers) rows.append(offer.row);
    const Questions::Choice choice =
        Ask().AskRecovery(nullptr, Caption(), text, {"文件", "自动保存于", "行数"}, rows);
    if (choice.action == Questions::Choice::Action::Later || choice.row < 0 ||
        choice.row >= static_cast<int>(offers.size())) {
      return false;
    }
    RecoveryOffer& offer = offers[static_cast<std::size_t>(choice.row)];
    std::optional<linelist::Document> document = ReadCopy(offer);
    if (!document) {
      // Kept whatever was asked: someone may yet read it with other tools.
      Ask().Refuse(nullptr, Caption(),
                   QString("无法读取副本“%1”：%2\n副本已保留，未删除。")
                       .arg(QDir::toNativeSeparators(offer.left.csvPath), offer.error));
      continue;
    }
    if (choice.action == Questions::Choice::Action::Discard) {
      Recovery::Forget(std::move(offer.left));
      offers.erase(offers.begin() + choice.row);
      continue;
    }
    if (!MayClose()) continue;
    Adopt(std::move(*document), offer.left.origin, true);
    stamp_ = linelist::StampFromText(offer.left.stamp).value_or(linelist::FileStamp{});
    // The copy is now this sheet's own, kept until it is saved or discarded.
    recovery_.Adopt(std::move(offer.left));
    autosaved_ = true;
    ShowSheet();
    return true;
  }
  return false;
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  if (MayClose()) {
    KeepPlacement(this, sheet::kPlacementKey);
    docks_->Keep();
    event->accept();
  } else {
    event->ignore();
  }
}

void SheetWindow::Autosave() {
  // A long list's copy may take longer than a tick to write: the next tick
  // looks again.
  if (recovery_.Busy()) return;
  if (!recovery_.Finished()) {
    SayAutosaveFailed(true);
    autosaved_ = false;
  }
  if (autosaved_) {
    SayAutosaveFailed(false);  // the last copy was written, or none is needed
    return;
  }
  if (!IsModified()) {
    recovery_.Remove();
  } else if (!recovery_.Start(model_->Document(), mapped_ ? QString() : path_,
                              linelist::StampText(stamp_))) {
    SayAutosaveFailed(true);
    return;
  }
  autosaved_ = true;
}

void SheetWindow::SayAutosaveFailed(bool failed) {
  // Said until a copy is written again: a message that went by itself would
  // leave the user believing the edits were kept.
  if (!failed) {
    if (autosaveWarning_->parent() != this) {
      autosaveWarning_->hide();
      statusBar()->hide();
    }
    return;
  }
  autosaveWarning_->setText("无法写入自动保存的副本（" +
                            QDir::toNativeSeparators(Recovery::Folder()) +
                            "）：程序意外结束时，未保存的修改将丢失");
  if (autosaveWarning_->parent() == this) statusBar()->addPermanentWidget(autosaveWarning_, 1);
  statusBar()->show();
  autosaveWarning_->show();
}

void SheetWindow::UpdateRecent(const QString& added) {
  Settings settings = UserSettings();
  QStringList recent = settings.value(kRecentKey).toStringList();
  if (!added.isEmpty()) {
    recent.removeAll(added);
    recent.prepend(added);
    while (recent.size() > kRecentCount) recent.removeLast();
    settings.setValue(kRecentKey, recent);
  }
  recentMenu_->clear();
  for (const QString& path : recent) {
    // Two lists of one name in different folders are told apart by the folder.
    const QFileInfo file(path);
    QAction* action = recentMenu_->addAction(
        QString("%1 — %2")
            .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()))
            .replace('&', "&&"));
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, Guard([this, path] { Open(path); }));
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

}  // namespace tarvalin
