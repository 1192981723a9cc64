#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "linelist/words/properties.h"

class QLineEdit;
class QPlainTextEdit;

namespace tarvalin {

class SheetModel;

// 封面与编制说明: the 计算书's cover as the list keeps it — 编制单位, 编制人,
// 审核人, 编制日期 and the 编制说明 in lines of the user's own.
class CoverDialog : public QDialog {
 public:
  using Texts = std::array<std::string, linelist::kCoverProperties + 1>;
  CoverDialog(const Texts& texts, QWidget* parent = nullptr);
  Texts Values() const;

 private:
  std::array<QLineEdit*, linelist::kCoverProperties> edits_{};
  QPlainTextEdit* notes_ = nullptr;
};

// Asks for the cover and sets it on the model as one undo step.
void EditCover(SheetModel& model, QWidget* parent);

}  // namespace tarvalin
