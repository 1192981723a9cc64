#include "takeoff/FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"
#include "ui/Guard.h"
#include "ui/Questions.h"

namespace tarvalin {

FindDialog::FindDialog(SheetModel* model, SheetView* view, QWidget* parent)
    : QDialog(parent),
      model_(model),
      view_(view),
      find_(new QLineEdit),
      replace_(new QLineEdit),
      matchCase_(new QCheckBox("区分大小写(&C)")),
      status_(new QLabel) {
  setObjectName("FindDialog");
  setWindowTitle("查找和替换");
  find_->setObjectName("FindText");
  replace_->setObjectName("ReplaceText");
  matchCase_->setObjectName("MatchCase");
  status_->setObjectName("FindStatus");
  auto* form = new QFormLayout;
  form->addRow("查找内容(&N):", find_);
  form->addRow("替换为(&E):", replace_);
  form->addRow(matchCase_);
  auto* buttons = new QDialogButtonBox;
  const auto button = [&](const QString& text, const char* name, auto handler) {
    QPushButton* b = buttons->addButton(text, QDialogButtonBox::ActionRole);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, Guarded(std::move(handler), [this](const QString& m) {
              Ask().Refuse(this, windowTitle(), m);
            }));
    return b;
  };
  button("查找下一个(&F)", "FindNextButton", [this] { FindNext(); })->setDefault(true);
  button("替换(&R)", "ReplaceButton", [this] { Replace(); });
  button("全部替换(&A)", "ReplaceAllButton", [this] { ReplaceAll(); });
  // Enter finds the next cell, whichever button was last pressed.
  buttons->addButton("关闭", QDialogButtonBox::RejectRole)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(status_);
  layout->addWidget(buttons);
}

void FindDialog::Open() {
  status_->clear();
  show();
  raise();
  activateWindow();
  find_->setFocus();
  find_->selectAll();
}

bool FindDialog::Holds(const QModelIndex& index) const {
  const Qt::CaseSensitivity cs = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return index.data(Qt::EditRole).toString().contains(find_->text(), cs);
}

QString FindDialog::Replaced(const QModelIndex& index) const {
  const Qt::CaseSensitivity cs = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  return index.data(Qt::EditRole).toString().replace(find_->text(), replace_->text(), cs);
}

void FindDialog::Say(const QString& text) {
  status_->setText(text);
}

bool FindDialog::FindNext() {
  const int rows = model_->rowCount();
  const int columns = model_->columnCount();
  if (find_->text().isEmpty() || rows == 0) return false;
  const QModelIndex current = view_->currentIndex();
  const long cells = static_cast<long>(rows) * columns;
  const long start =
      current.isValid() ? static_cast<long>(current.row()) * columns + current.column() : -1;
  for (long step = 1; step <= cells; ++step) {
    const long at = (start + step) % cells;
    const QModelIndex index =
        model_->index(static_cast<int>(at / columns), static_cast<int>(at % columns));
    if (Holds(index)) {
      view_->setCurrentIndex(index);
      view_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
      view_->scrollTo(index);
      Say({});
      return true;
    }
  }
  Say(QString("找不到“%1”").arg(find_->text()));
  return false;
}

void FindDialog::Replace() {
  const QModelIndex current = view_->currentIndex();
  if (!find_->text().isEmpty() && current.isValid() && model_->IsInputColumn(current.column()) &&
      Holds(current)) {
    model_->SetFields({{current, Replaced(current).toStdString()}}, "替换");
  }
  FindNext();
}

int FindDialog::ReplaceAll() {
  if (find_->text().isEmpty()) return 0;
  std::vector<std::pair<QModelIndex, std::string>> changes;
  for (int row = 0; row < model_->rowCount(); ++row) {
    for (int column = 0; model_->IsInputColumn(column); ++column) {
      const QModelIndex index = model_->index(row, column);
      if (Holds(index)) changes.emplace_back(index, Replaced(index).toStdString());
    }
  }
  model_->SetFields(changes, "全部替换");
  const int count = static_cast<int>(changes.size());
  Say(count == 0 ? QString("找不到“%1”").arg(find_->text())
                 : QString("已替换 %1 个单元格").arg(count));
  return count;
}

}  // namespace tarvalin
