#include "ui/Questions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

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
  bool AskRestore(QWidget* parent, const QString& title, const QString& question) override {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton("恢复", QMessageBox::AcceptRole);
    box.addButton("丢弃", QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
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
