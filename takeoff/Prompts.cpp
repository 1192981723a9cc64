#include "takeoff/Prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tarvalin {

namespace {

const QString kFilter = "工程量清单 (*.csv);;所有文件 (*)";

class Dialogs : public SheetPrompts {
 public:
  Unsaved AskUnsaved(QWidget* parent, const QString& name) override {
    QMessageBox box(QMessageBox::Warning, "工程量清单",
                    QString("“%1”已修改。\n是否保存修改？").arg(name), QMessageBox::NoButton,
                    parent);
    QPushButton* save = box.addButton("保存", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("不保存", QMessageBox::DestructiveRole);
    box.addButton("取消", QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return Unsaved::Save;
    if (box.clickedButton() == discard) return Unsaved::Discard;
    return Unsaved::Cancel;
  }
  bool AskRestore(QWidget* parent, const QString& what) override {
    QMessageBox box(QMessageBox::Question, "工程量清单", what, QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton("恢复", QMessageBox::AcceptRole);
    box.addButton("丢弃", QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
  }
  void Refuse(QWidget* parent, const QString& message) override {
    QMessageBox::warning(parent, "工程量清单", message);
  }
  QString AskOpenPath(QWidget* parent, const QString& folder) override {
    return QFileDialog::getOpenFileName(parent, "打开工程量清单", folder, kFilter);
  }
  QString AskSavePath(QWidget* parent, const QString& suggested) override {
    QString path = QFileDialog::getSaveFileName(parent, "保存工程量清单", suggested, kFilter);
    if (!path.isEmpty() && !path.contains('.')) path += ".csv";
    return path;
  }
};

}  // namespace

SheetPrompts& DialogPrompts() {
  static Dialogs dialogs;
  return dialogs;
}

}  // namespace tarvalin
