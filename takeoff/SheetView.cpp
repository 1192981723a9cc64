#include "takeoff/SheetView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUndoStack>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "linelist/compute.h"
#include "linelist/tsv.h"
#include "takeoff/SheetModel.h"
#include "takeoff/UndoMacro.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

// The kind column is chosen from the kinds the line lists know.
class KindDelegate : public QStyledItemDelegate {
 public:
  KindDelegate(SheetModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.column() == model_->Document().IndexOf(linelist::Column::Tracing)) {
      // Chosen by its Chinese name; the file keeps single or wide.
      auto* box = new QComboBox(parent);
      box->setObjectName("TracingBox");
      for (const linelist::TracingNaming& t : linelist::TracingNames()) {
        box->addItem(QString::fromUtf8(t.caption.data(), t.caption.size()),
                     QString::fromUtf8(t.name.data(), t.name.size()));
      }
      return box;
    }
    if (index.column() != model_->KindColumn()) {
      return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto* box = new QComboBox(parent);
    box->setObjectName("KindBox");
    for (const linelist::KindNaming& kind : linelist::Kinds()) {
      box->addItem(QString::fromUtf8(kind.caption.data(), kind.caption.size()));
    }
    box->setEditable(true);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
  }
  // Room for the hint when columns are fitted to their contents.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString hint = index.data(SheetModel::kHintRole).toString();
    if (!hint.isEmpty()) size.rwidth() += option.fontMetrics.horizontalAdvance(hint) + 6;
    return size;
  }
  // A grey hint after the cell's text: a DN size's outer diameter, a length's unit.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QString hint = index.data(SheetModel::kHintRole).toString();
    if (hint.isEmpty()) return;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const int after = item.text.isEmpty() ? 0 : item.fontMetrics.horizontalAdvance(item.text) + 6;
    painter->save();
    painter->setPen(QColor(160, 160, 160));
    painter->drawText(option.rect.adjusted(margin + after, 0, -margin, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, hint);
    painter->restore();
  }
  // The box is never narrower than its captions, whatever the column.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    }
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      if (!box->isEditable()) {
        box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::DisplayRole).toString())));
        return;
      }
      box->setCurrentText(index.data(Qt::EditRole).toString());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, box->isEditable() ? box->currentText() : box->currentData());
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  SheetModel* model_;
};

std::string S(const QString& text) {
  return text.toStdString();
}

// Where each header cell of a pasted block goes, as the column's position or
// the name of the column to be added; refused, before anything changes, when
// two cells name one column.
std::vector<std::string> CheckedTargets(const std::vector<std::string>& header,
                                        const std::vector<int>& target,
                                        const std::vector<std::string>& listHeader) {
  std::vector<std::string> goesTo(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] >= 0) {
      goesTo[i] = "#" + std::to_string(target[i]);
    } else if (const auto known = linelist::ColumnNamed(header[i])) {
      goesTo[i] = std::string(linelist::ColumnName(*known));
    } else if (const auto name = linelist::FreeColumnNamed(header[i])) {
      // A second word for the line (位号 beside 名称) keeps a column of its own.
      const auto names = [&](const std::string& h) { return linelist::FreeColumnNamed(h) == name; };
      const bool taken = std::any_of(listHeader.begin(), listHeader.end(), names) ||
                         std::find(goesTo.begin(), goesTo.begin() + i, *name) != goesTo.begin() + i;
      goesTo[i] = taken ? header[i] : std::string(*name);
    }
    for (std::size_t j = 0; j < i && !goesTo[i].empty(); ++j) {
      if (goesTo[j] == goesTo[i]) {
        throw std::runtime_error(
            QString("无法粘贴：表头中“%1”与“%2”指同一列，请删去其中一列后再粘贴")
                .arg(QString::fromStdString(header[j]), QString::fromStdString(header[i]))
                .toStdString());
      }
    }
  }
  return goesTo;
}

}  // namespace

SheetView::SheetView(QWidget* parent) : QTableView(parent) {
  setObjectName("SheetTable");
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAlternatingRowColors(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setDefaultSectionSize(96);
  setWordWrap(false);
}

void SheetView::SetSheetModel(SheetModel* model) {
  model_ = model;
  setModel(model);
  setItemDelegate(new KindDelegate(model, this));
  // A new column or another list resets the model, and with it the widths.
  connect(model, &QAbstractItemModel::modelReset, this, &SheetView::FitColumns);
}

void SheetView::FitColumns() {
  resizeColumnsToContents();
  const int kind = model_->KindColumn();
  if (kind < 0) return;
  int widest = 0;
  for (const linelist::KindNaming& k : linelist::Kinds()) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(
                                  QString::fromUtf8(k.caption.data(), k.caption.size())));
  }
  const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
  setColumnWidth(kind, std::max(columnWidth(kind), widest + margins));
}

std::pair<int, int> SheetView::SelectedLines() const {
  std::set<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows.insert(i.row());
  if (rows.empty() && currentIndex().isValid()) rows.insert(currentIndex().row());
  if (rows.empty()) return {-1, 0};
  return {*rows.begin(), *rows.rbegin() - *rows.begin() + 1};
}

QString SheetView::SelectionAsTsv() const {
  std::set<int> rows, columns;
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  for (const QModelIndex& i : selected) {
    rows.insert(i.row());
    columns.insert(i.column());
  }
  if (rows.empty()) return {};
  std::vector<std::vector<std::string>> records(1);
  for (int c : columns) records[0].push_back(S(model_->FileName(c)));
  std::map<std::pair<int, int>, bool> chosen;
  for (const QModelIndex& i : selected) chosen[{i.row(), i.column()}] = true;
  for (int r : rows) {
    std::vector<std::string>& record = records.emplace_back();
    for (int c : columns) {
      // The file's own text: an empty field stays empty, not its default.
      record.push_back(chosen.count({r, c}) ? S(model_->index(r, c).data(Qt::EditRole).toString())
                                            : std::string());
    }
  }
  return QString::fromStdString(linelist::FormatTsv(records));
}

int SheetView::PasteTsv(const QString& text) {
  std::vector<std::vector<std::string>> block = linelist::ParseTsv(S(text));
  if (block.empty()) return 0;
  const linelist::Document& doc = model_->Document();
  std::vector<int> inOrder;
  const int first = std::max(0, currentIndex().isValid() ? currentIndex().column() : 0);
  for (int c = first; model_->IsInputColumn(c); ++c) inOrder.push_back(c);
  std::vector<int> target;
  const bool named = linelist::PastedColumns(doc.Header(), block, inOrder, target);
  if (!named && linelist::LooksLikeHeader(block) && !KeepFirstRecord(block)) return 0;
  const std::vector<std::string> goesTo =
      named ? CheckedTargets(block.front(), target, doc.Header()) : std::vector<std::string>();
  UndoMacro macro(model_->UndoStack(), "粘贴");
  if (named) {
    // A known or free column the list lacks is added rather than its cells
    // dropped.
    for (std::size_t i = 0; i < target.size(); ++i) {
      if (target[i] < 0 && !goesTo[i].empty())
        target[i] = model_->AddColumn(QString::fromStdString(goesTo[i]));
    }
    block.erase(block.begin());
  }
  SheetModel::Lines lines;
  for (const std::vector<std::string>& record : block) {
    std::vector<std::string>& line = lines.emplace_back(doc.ColumnCount());
    for (std::size_t i = 0; i < record.size() && i < target.size(); ++i) {
      if (target[i] >= 0) line[target[i]] = record[i];
    }
  }
  const int row = currentIndex().isValid() ? currentIndex().row() + 1 : model_->rowCount();
  const int count = static_cast<int>(lines.size());
  model_->InsertLines(row, std::move(lines), "粘贴");
  if (count > 0) {
    setCurrentIndex(model_->index(row, first));
    selectionModel()->select(
        QItemSelection(model_->index(row, 0),
                       model_->index(row + count - 1, model_->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
  }
  return count;
}

bool SheetView::KeepFirstRecord(std::vector<std::vector<std::string>>& block) {
  QStringList cells;
  for (const std::string& cell : block.front()) cells << QString::fromStdString(cell);
  const QString question =
      QString("第一行“%1”像是表头，但没有一项是清单认得的列名。\n粘贴时如何处理这一行？")
          .arg(cells.join("，"));
  switch (Ask().AskChoice(this, "粘贴", question, {"舍去这一行", "作为一行粘贴", "取消"})) {
    case 0:
      block.erase(block.begin());
      return true;
    case 1:
      return true;
    default:
      return false;
  }
}

void SheetView::Copy() {
  const QString text = SelectionAsTsv();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void SheetView::Paste() {
  PasteTsv(QApplication::clipboard()->text());
}

void SheetView::ClearSelectedCells() {
  std::vector<std::pair<QModelIndex, std::string>> changes;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) changes.emplace_back(i, "");
  model_->SetFields(changes, "清除");
}

void SheetView::CommitEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  // Typing, F2 and a double click all edit the current cell.
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SheetView::MoveDown() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && current.row() + 1 < model_->rowCount()) {
    setCurrentIndex(model_->index(current.row() + 1, current.column()));
  }
}

void SheetView::keyPressEvent(QKeyEvent* event) {
  if (state() != QAbstractItemView::EditingState) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      MoveDown();
      return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
      ClearSelectedCells();
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Enter commits the edit and moves down, as in a spreadsheet.
  QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                      ? QAbstractItemDelegate::NoHint
                                      : hint);
  if (hint == QAbstractItemDelegate::SubmitModelCache) MoveDown();
}

}  // namespace tarvalin
