#include "takeoff/CoverDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "takeoff/SheetModel.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CoverDialog::CoverDialog(const Texts& texts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("封面与编制说明"));
  auto* form = new QFormLayout;
  for (std::size_t k = 0; k < linelist::kCoverProperties; ++k) {
    const linelist::Property property = linelist::kCoverProperty[k];
    edits_[k] = new QLineEdit(Q(texts[k]), this);
    edits_[k]->setObjectName(Q(linelist::PropertyName(property)));
    form->addRow(Q(linelist::PropertyCaption(property)) + QStringLiteral("："), edits_[k]);
  }
  edits_[linelist::kCoverProperties - 1]->setPlaceholderText(QStringLiteral("空白：打印当天"));
  notes_ = new QPlainTextEdit(Q(texts[linelist::kCoverProperties]), this);
  notes_->setObjectName(Q(linelist::PropertyName(linelist::Property::SheetNotes)));
  notes_->setPlaceholderText(QStringLiteral("定额版本、清单规范、封头系数、图纸等"));
  notes_->setTabChangesFocus(true);
  form->addRow(Q(linelist::PropertyCaption(linelist::Property::SheetNotes)) + QStringLiteral("："),
               notes_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

CoverDialog::Texts CoverDialog::Values() const {
  Texts texts;
  for (std::size_t k = 0; k < linelist::kCoverProperties; ++k) {
    texts[k] = edits_[k]->text().trimmed().toStdString();
  }
  texts[linelist::kCoverProperties] = notes_->toPlainText().trimmed().toStdString();
  return texts;
}

void EditCover(SheetModel& model, QWidget* parent) {
  const linelist::Document& document = model.Document();
  CoverDialog::Texts texts;
  for (std::size_t k = 0; k < linelist::kCoverProperties; ++k) {
    texts[k] = document.PropertyText(linelist::kCoverProperty[k]);
  }
  texts[linelist::kCoverProperties] = document.PropertyText(linelist::Property::SheetNotes);
  CoverDialog dialog(texts, parent);
  if (Ask().RunDialog(dialog) != QDialog::Accepted) return;
  model.SetCover(dialog.Values());
}

}  // namespace tarvalin
