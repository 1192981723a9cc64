#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "linelist/file/column_map.h"

class QComboBox;
class QLabel;

namespace tarvalin {

// Says, over a file's first lines, which of its columns is what (类型, 直径,
// 长度, 厚度, ..., or 忽略) and the kind of the lines that give none, for a
// file that is no line list.
class ColumnMapDialog : public QDialog {
 public:
  // preview: the file's header and first lines; targets: one target name per
  // column to start from (empty: ignored); kind: the kind caption to start
  // from (empty: none).
  ColumnMapDialog(const QString& fileName, const std::vector<std::vector<std::string>>& preview,
                  const std::vector<std::string>& targets, const std::string& kind,
                  QWidget* parent = nullptr);

  std::vector<std::string> Targets() const;
  std::string Kind() const;

  // Keeps the dialog open while the choice gives no list, saying why.
  void accept() override;

 private:
  QString Problem() const;

  std::vector<linelist::MapTarget> choices_;
  std::vector<QComboBox*> columns_;
  QComboBox* kind_;
  QLabel* problem_;
};

// Asks how to read a file that is no line list, starting from the choice
// last made for a file with the same header; remembers the answer. None when
// the user cancels.
std::optional<linelist::ColumnMapping> AskColumnMapping(QWidget* parent, const QString& path);

}  // namespace tarvalin
