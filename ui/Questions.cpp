#include "ui/Questions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvalin {

QString TitleFromExecutable(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.indexOf('.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
  static const QString title = TitleFromExecutable(QCoreApplication::applicationFilePath());
  return title;
}

namespace {

// Qt sizes a message box to its text and a plain-font title; a short notice
// then leaves the window manager too little title bar for the caption. Room
// for the caption in bold beside the window icon and three title-bar buttons,
// each taken as two lines of the title font square.
int TitleBarWidth(const QMessageBox& box) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int button = 2 * metrics.height();
  return metrics.horizontalAdvance(box.windowTitle()) + 4 * button + metrics.height();
}

// The calculator's box: no parent, so it centres on the screen.
void ShowBox(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText("OK");
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(TitleBarWidth(box), 0, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
  }
  box.exec();
}

// A list of what was left behind, the newest first and chosen; a discard is
// asked again, since nothing brings it back.
Questions::Choice ChooseLeftBehind(QWidget* parent, const QString& title, const QString& text,
                                   const QStringList& columns, const QList<QStringList>& rows) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()));
  table->setObjectName("LeftBehind");
  table->setHorizontalHeaderLabels(columns);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows[r].size() && c < columns.size(); ++c) {
      auto* item = new QTableWidgetItem(rows[r][c]);
      item->setToolTip(rows[r][c]);
      table->setItem(r, c, item);
    }
  }
  // The first column (the file) takes what room is left and a long path loses
  // its middle, so the columns after it (its time and line count) stay in view.
  table->setTextElideMode(Qt::ElideMiddle);
  table->setWordWrap(false);
  table->horizontalHeader()->setStretchLastSection(false);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  if (!columns.isEmpty()) table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table->selectRow(0);
  layout->addWidget(table, 1);
  auto* buttons = new QDialogButtonBox;
  QPushButton* restore = buttons->addButton("恢复", QDialogButtonBox::AcceptRole);
  QPushButton* discard = buttons->addButton("丢弃", QDialogButtonBox::DestructiveRole);
  buttons->addButton("以后再说", QDialogButtonBox::RejectRole);
  restore->setDefault(true);
  layout->addWidget(buttons);
  Questions::Choice choice;
  const auto chosen = [&](Questions::Choice::Action action) {
    choice = {action, table->currentRow()};
    dialog.accept();
  };
  QObject::connect(restore, &QPushButton::clicked, &dialog,
                   [&] { chosen(Questions::Choice::Action::Restore); });
  QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog,
                   [&] { chosen(Questions::Choice::Action::Restore); });
  QObject::connect(discard, &QPushButton::clicked, &dialog, [&] {
    QMessageBox sure(QMessageBox::Warning, title, "丢弃所选的副本？其中的修改将无法找回。",
                     QMessageBox::NoButton, &dialog);
    QPushButton* yes = sure.addButton("丢弃", QMessageBox::DestructiveRole);
    sure.setDefaultButton(sure.addButton("取消", QMessageBox::RejectRole));
    sure.exec();
    if (sure.clickedButton() == yes) chosen(Questions::Choice::Action::Discard);
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  dialog.resize(std::max(dialog.sizeHint().width(), 560), dialog.sizeHint().height());
  dialog.exec();
  if (choice.row < 0) choice.action = Questions::Choice::Action::Later;
  return choice;
}

class Dialogs : public Questions {
 public:
  void Notice(const QString& text) override { ShowBox(QMessageBox::NoIcon, text); }
  void Error(const QString& text) override { ShowBox(QMessageBox::Critical, text); }
  void Refuse(QWidget* parent, const QString& title, const QString& message) override {
    QMessageBox::warning(parent, title, message);
  }
  Unsaved AskUnsaved(QWidget* parent, const QString& title, const QString& question) override {
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton("保存", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("不保存", QMessageBox::DestructiveRole);
    box.addButton("取消", QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return Unsaved::Save;
    if (box.clickedButton() == discard) return Unsaved::Discard;
    return Unsaved::Cancel;
  }
  Changed AskChanged(QWidget* parent, const QString& title, const QString& question) override {
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, parent);
    QPushButton* overwrite = box.addButton("覆盖", QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton("另存为...", QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton("重新载入", QMessageBox::ResetRole);
    box.addButton("取消", QMessageBox::RejectRole);
    box.setDefaultButton(saveAs);
    box.exec();
    if (box.clickedButton() == overwrite) return Changed::Overwrite;
    if (box.clickedButton() == saveAs) return Changed::SaveAs;
    if (box.clickedButton() == reload) return Changed::Reload;
    return Changed::Cancel;
  }
  bool AskDiscard(QWidget* parent, const QString& title, const QString& question) override {
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, parent);
    QPushButton* discard = box.addButton("丢弃修改", QMessageBox::DestructiveRole);
    box.setDefaultButton(box.addButton("取消", QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == discard;
  }
  Choice AskRecovery(QWidget* parent, const QString& title, const QString& text,
                     const QStringList& columns, const QList<QStringList>& rows) override {
    return ChooseLeftBehind(parent, title, text, columns, rows);
  }
  bool AskGoOn(QWidget* parent, const QString& title, const QString& question,
               const QString& goOn) override {
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(goOn, QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton("取消", QMessageBox::RejectRole));
    box.exec();
    return box.clickedButton() == yes;
  }
  QString AskOpenPath(QWidget* parent, const QString& caption, const QString& folder,
                      const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
  }
  QString AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter) override {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
  }
  bool AskPrinter(QWidget* parent, const QString& title, QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
  }
  bool AskPageSetup(QWidget* parent, const QString& title, QPrinter& printer) override {
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
  }
  int AskChoice(QWidget* parent, const QString& title, const QString& question,
                const QStringList& answers) override {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QList<QPushButton*> buttons;
    for (const QString& answer : answers)
      buttons.push_back(box.addButton(answer, QMessageBox::AcceptRole));
    if (!buttons.isEmpty()) {
      box.setDefaultButton(buttons.front());
      box.setEscapeButton(buttons.back());
    }
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
  }
  int RunDialog(QDialog& dialog) override { return dialog.exec(); }
};

Questions* installed = nullptr;

}  // namespace

Questions& Ask() {
  static Dialogs dialogs;
  return installed != nullptr ? *installed : dialogs;
}

void InstallQuestions(Questions* questions) {
  installed = questions;
}

}  // namespace tarvalin
