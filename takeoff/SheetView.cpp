#include "takeoff/SheetView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUndoStack>
#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "linelist/document/tsv.h"
#include "linelist/lines/compute.h"
#include "linelist/words/properties.h"
#include "linelist/words/work.h"
#include "takeoff/FrozenColumns.h"
#include "takeoff/SheetModel.h"
#include "takeoff/UndoMacro.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

// A cell's editor gives back all of its text: QLineEdit cuts at 32,767
// characters by default.
void Unlimited(QLineEdit* editor) {
  editor->setMaxLength(std::numeric_limits<int>::max());
}

// The kind column is chosen from the kinds the line lists know.
class KindDelegate : public QStyledItemDelegate {
 public:
  KindDelegate(SheetModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.column() == model_->Document().IndexOf(linelist::Column::Tracing)) {
      // Chosen by its Chinese name; the file keeps it in its own language.
      auto* box = new QComboBox(parent);
      box->setObjectName("TracingBox");
      // Empty first, so that an edit passed over (Tab) leaves an empty cell
      // empty: a vessel's or an untraced pipe's takes no tracing.
      box->addItem(QString(), QString());
      // A Chinese list keeps the caption, an English one the name.
      const bool chinese = model_->Document().FileLanguage() == linelist::Language::Chinese;
      for (const linelist::TracingNaming& t : linelist::TracingNames()) {
        const std::string_view kept = chinese ? t.caption : t.name;
        box->addItem(QString::fromUtf8(t.caption.data(), t.caption.size()),
                     QString::fromUtf8(kept.data(), kept.size()));
      }
      return box;
    }
    // A work column offers its common values; any other text is taken too.
    if (const auto known = model_->KnownColumn(index.column())) {
      if (const auto values = linelist::CommonValues(*known); !values.empty()) {
        auto* box = new QComboBox(parent);
        box->setObjectName("WorkBox");
        box->addItem(QString());
        for (const std::string_view value : values) {
          box->addItem(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
        }
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        Unlimited(box->lineEdit());
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return box;
      }
    }
    if (index.column() != model_->KindColumn()) {
      QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
      if (auto* line = qobject_cast<QLineEdit*>(editor)) Unlimited(line);
      return editor;
    }
    auto* box = new QComboBox(parent);
    box->setObjectName("KindBox");
    for (const linelist::KindNaming& kind : linelist::Kinds()) {
      box->addItem(QString::fromUtf8(kind.caption.data(), kind.caption.size()));
    }
    box->setEditable(true);
    Unlimited(box->lineEdit());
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
    const QRect room = option.rect.adjusted(margin + after, 0, -margin, 0);
    // Cut short with an ellipsis, never at a letter: "219.1 m" would read as metres.
    painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                      item.fontMetrics.elidedText(hint, Qt::ElideRight, room.width()));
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
        // The field as the file has it (single, 双管, or a text of the
        // user's own, kept), not the default shown in grey.
        const QString field = index.data(Qt::EditRole).toString();
        int at = box->findData(field);
        if (at < 0) at = box->findText(field);
        if (at < 0) {
          box->addItem(field, field);
          at = box->count() - 1;
        }
        box->setCurrentIndex(at);
        return;
      }
      box->setCurrentText(index.data(Qt::EditRole).toString());
      // Typed text replaces the kind, as in every other column (the view
      // selects a plain line editor's text itself, not a combo box's).
      box->lineEdit()->selectAll();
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

}  // namespace

// KindDelegate is local to this file, so other code gets the same editors and hints through this
// function. The parent owns the result.
QAbstractItemDelegate* MakeSheetDelegate(SheetModel* model, QObject* parent) {
  return new KindDelegate(model, parent);
}

namespace {

std::string S(const QString& text) {
  return text.toStdString();
}

// Where each header cell of a pasted block goes, as the column's position or
// the name of the column to be added; refused, before anything changes, when
// two cells name one column.
std::vector<std::string> CheckedTargets(const std::vector<std::string>& header,
                                        const std::vector<int>& target,
                                        const std::vector<std::string>& listHeader) {
  // An entry is "#3" for a column already at position 3, otherwise the name of a column to add; it
  // stays empty for a heading that names nothing. Writing both cases as text lets one comparison
  // find clashes.
  std::vector<std::string> goesTo(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] >= 0) {
      goesTo[i] = "#" + std::to_string(target[i]);
    } else if (const auto known = linelist::ColumnNamed(header[i])) {
      goesTo[i] = std::string(linelist::ColumnName(*known));
    } else if (const auto name = linelist::FreeColumnNamed(header[i])) {
      // A second word for the line (位号 beside 名称) keeps a column of its own.
      const auto names = [&](const std::string& h) { return linelist::FreeColumnNamed(h) == name; };
      // The shared name may be used by the list or by an earlier heading of this block. Then the
      // heading keeps its own wording, so the two do not clash below.
      const bool taken = std::any_of(listHeader.begin(), listHeader.end(), names) ||
                         std::find(goesTo.begin(), goesTo.begin() + i, *name) != goesTo.begin() + i;
      goesTo[i] = taken ? header[i] : std::string(*name);
    }
    // Each heading is compared with those before it. Headings without a target are passed over, so
    // several of them may stand side by side.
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
  // The inputs slide under the frozen columns a pixel at a time.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

SheetView::~SheetView() {
  // The bands follow this view; they go while it is still a view, not while
  // QWidget's destructor takes its children and it is a view no longer.
  delete frozen_;
  frozen_ = nullptr;
}

void SheetView::SetSheetModel(SheetModel* model) {
  model_ = model;
  setModel(model);
  setItemDelegate(new KindDelegate(model, this));
  frozen_ = new FrozenColumns(this, model);
  frozen_->Refresh();
  // A new column or another list resets the model, and with it the widths.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    FitColumns();
    if (frozen_ != nullptr) frozen_->Refresh();
  });
  // Typed, pasted and added lines widen their columns as they need; only
  // those lines are measured, whatever the length of the list.
  connect(model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            Grow(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
          });
  connect(model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            Grow(first, last, 0, model_->columnCount() - 1);
          });
}

int SheetView::MeasuredLines() const {
  // As many cells in all as a usual list has (Qt looks at 1,000 lines of each
  // column): a list of a thousand columns would otherwise take seconds.
  return std::clamp(30000 / std::max(1, model_->columnCount()), 10, 1000);
}

int SheetView::WidthCap(int column) const {
  const int chars = column == model_->ErrorColumn() ? 24 : 48;
  return std::max(chars * fontMetrics().averageCharWidth(),
                  horizontalHeader()->sectionSizeHint(column));
}

void SheetView::Grow(int top, int bottom, int left, int right) {
  if (model_ == nullptr || top > bottom || left > right) return;
  grownTo_.resize(model_->columnCount());
  // The lines in view, then a few from the top of the change: a command over
  // a whole column stays quick, and what it shows is measured.
  std::vector<int> rows;
  const int firstShown = std::max(top, rowAt(0));
  int lastShown = rowAt(viewport()->height() - 1);
  if (lastShown < 0) lastShown = model_->rowCount() - 1;
  for (int r = firstShown; r >= 0 && r <= std::min(bottom, lastShown); ++r) rows.push_back(r);
  int beyond = std::min(200, MeasuredLines());
  for (int r = top; r <= bottom && beyond > 0; ++r) {
    if (r >= firstShown && r <= lastShown) continue;
    rows.push_back(r);
    --beyond;
  }
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int grid = showGrid() ? 1 : 0;
  // More than a cell's margins: the style measures exactly only the cells
  // that may need more than their column had.
  constexpr int kMargins = 16;
  for (int c = left; c <= right; ++c) {
    if (isColumnHidden(c)) continue;
    int need = 0;
    for (int r : rows) {
      const QModelIndex index = model_->index(r, c);
      const QString hint = index.data(SheetModel::kHintRole).toString();
      const int text = option.fontMetrics.horizontalAdvance(index.data().toString()) +
                       (hint.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(hint) + 6);
      if (text + kMargins <= grownTo_[c]) continue;
      need = std::max(need, itemDelegateForIndex(index)->sizeHint(option, index).width() + grid);
    }
    if (need <= grownTo_[c]) continue;
    need = std::min(need, WidthCap(c));
    if (need > grownTo_[c]) {
      grownTo_[c] = need;
      if (need > columnWidth(c)) setColumnWidth(c, need);
    }
  }
}

void SheetView::FitColumns() {
  horizontalHeader()->setResizeContentsPrecision(MeasuredLines());
  resizeColumnsToContents();
  const int kind = model_->KindColumn();
  if (kind >= 0) {
    int widest = 0;
    for (const linelist::KindNaming& k : linelist::Kinds()) {
      widest = std::max(widest, fontMetrics().horizontalAdvance(
                                    QString::fromUtf8(k.caption.data(), k.caption.size())));
    }
    const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    setColumnWidth(kind, std::max(columnWidth(kind), widest + margins));
  }
  // A long error or note leaves room for the other columns.
  grownTo_.assign(model_->columnCount(), 0);
  for (int c = 0; c < model_->columnCount(); ++c) {
    setColumnWidth(c, std::min(columnWidth(c), WidthCap(c)));
    grownTo_[c] = columnWidth(c);
  }
}

// Returns the first line and the length of the span, gaps included: cells chosen on rows 2 and 5
// give {2, 4}. Without a selection the current line counts, and without that the result is {-1,
// 0}. The set is sorted, so its ends are the lowest and highest rows.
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
  // The file's own text: an empty field stays empty, not its default.
  const auto text = [this](int r, int c) {
    return S(model_->index(r, c).data(Qt::EditRole).toString());
  };
  if (selected.size() == 1) {
    // One cell is its text, to go into any field; quoted only where a tab or
    // a line break would split it when pasted back.
    std::string cell = linelist::FormatTsv({{text(selected[0].row(), selected[0].column())}});
    cell.pop_back();
    return QString::fromStdString(cell);
  }
  std::vector<std::vector<std::string>> records(1);
  // Headed in Chinese, as the estimator's spreadsheet shows it; pasted back,
  // each caption names its column again.
  for (int c : columns) {
    records[0].push_back(model_->IsInputColumn(c) ? linelist::HeaderIn(S(model_->FileName(c)),
                                                                       linelist::Language::Chinese)
                                                  : S(model_->Caption(c)));
  }
  std::set<std::pair<int, int>> chosen;
  for (const QModelIndex& i : selected) chosen.insert({i.row(), i.column()});
  for (int r : rows) {
    std::vector<std::string>& record = records.emplace_back();
    for (int c : columns) record.push_back(chosen.count({r, c}) ? text(r, c) : std::string());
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
  // Refused, before anything changes, where a column cannot hold a cell.
  for (std::size_t r = 1; named && r < block.size(); ++r) {
    for (std::size_t i = 0; i < block[r].size() && i < target.size(); ++i) {
      if (target[i] >= 0) Pasted(block.front()[i], target[i], block[r][i]);
    }
  }
  UndoMacro macro(model_->UndoStack(), "粘贴");
  if (named) {
    // A known or free column the list lacks is added rather than its cells
    // dropped.
    for (std::size_t i = 0; i < target.size(); ++i) {
      if (target[i] < 0 && !goesTo[i].empty())
        target[i] = model_->AddColumn(QString::fromStdString(goesTo[i]));
    }
  }
  const std::vector<std::string> header = named ? block.front() : std::vector<std::string>();
  if (named) block.erase(block.begin());
  SheetModel::Lines lines;
  for (const std::vector<std::string>& record : block) {
    std::vector<std::string>& line =
        lines.emplace_back(std::vector<std::string>(doc.ColumnCount())).fields;
    for (std::size_t i = 0; i < record.size() && i < target.size(); ++i) {
      if (target[i] < 0) continue;
      line[target[i]] = i < header.size() ? Pasted(header[i], target[i], record[i]) : record[i];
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
  // A list's property (its name, defaults, brackets) is the list's, not a
  // line's: its cells are not pasted, and the user is told so.
  QStringList properties;
  for (std::size_t i = 0; i < header.size() && i < target.size(); ++i) {
    if (target[i] < 0 && linelist::PropertyNamed(header[i])) {
      properties << "“" + QString::fromStdString(header[i]) + "”";
    }
  }
  if (!properties.isEmpty()) {
    Ask().Refuse(this, "粘贴",
                 "表头中的" + properties.join("、") +
                     "是整个清单的属性，不属于某一行：这些单元格未粘贴。"
                     "清单的属性在表格上方设置。");
  }
  return count;
}

void SheetView::PasteOnto(const QString& text) {
  std::vector<std::vector<std::string>> block = linelist::ParseTsv(S(text));
  std::vector<std::string> header;
  if (block.size() > 1) {
    std::vector<int> named;
    if (linelist::PastedColumns(model_->Document().Header(), block, {}, named)) {
      header = block.front();
      block.erase(block.begin());
    }
  }
  if (block.empty()) return;
  const CellArea area = PasteArea(block, header);
  if (area.cells.empty()) return;
  UndoMacro macro(model_->UndoStack(), "粘贴");
  if (area.bottom >= model_->rowCount()) {
    const int first = model_->rowCount();
    model_->InsertLines(
        first,
        SheetModel::Lines(area.bottom - first + 1,
                          std::vector<std::string>(model_->Document().ColumnCount())),
        "粘贴");
  }
  std::vector<std::pair<QModelIndex, std::string>> changes;
  for (const auto& [row, column, cell] : area.cells) {
    changes.emplace_back(model_->index(row, column), cell);
  }
  model_->SetFields(changes, "粘贴");
  setCurrentIndex(model_->index(area.top, Logical(area.left)));
  QItemSelection pasted;
  for (int c = area.left; c <= area.right; ++c) {
    pasted.select(model_->index(area.top, Logical(c)), model_->index(area.bottom, Logical(c)));
  }
  selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
}

SheetView::CellArea SheetView::PasteArea(const std::vector<std::vector<std::string>>& block,
                                         const std::vector<std::string>& header) const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  const QModelIndex current = currentIndex();
  CellArea area;
  area.top = current.isValid() ? current.row() : model_->rowCount();
  area.left = current.isValid() ? Visual(current.column()) : 0;
  area.bottom = area.top;
  area.right = area.left;
  if (!selected.isEmpty()) {
    area.top = area.left = INT_MAX;
    for (const QModelIndex& i : selected) {
      area.top = std::min(area.top, i.row());
      area.left = std::min(area.left, Visual(i.column()));
      area.bottom = std::max(area.bottom, i.row());
      area.right = std::max(area.right, Visual(i.column()));
    }
  }
  const int height = static_cast<int>(block.size());
  int width = 0;
  for (const auto& record : block) width = std::max(width, static_cast<int>(record.size()));
  if (height == 1 && width == 1) {
    // One value fills every cell selected that takes typing.
    for (const QModelIndex& i : selected.isEmpty() ? QModelIndexList{current} : selected) {
      if (i.isValid() && model_->IsInputColumn(i.column())) {
        area.cells.emplace_back(i.row(), i.column(), block[0][0]);
      }
    }
    if (selected.isEmpty() && !current.isValid()) {
      area.cells.emplace_back(area.top, Logical(0), block[0][0]);
    }
  } else {
    const int rows = area.bottom - area.top + 1;
    const int columns = area.right - area.left + 1;
    const bool rectangle = selected.size() == rows * columns;
    // A selection that holds the block a whole number of times gets it
    // repeated; any other gets it once, from its top-left cell.
    if (!rectangle || rows % height != 0 || columns % width != 0) {
      area.bottom = area.top + height - 1;
      area.right = area.left + width - 1;
    }
    // The results come last however the columns are shown.
    if (!model_->IsInputColumn(Logical(area.right))) {
      throw std::runtime_error(
          QString("无法粘贴：粘贴的 %1 列从“%2”起会落到计算结果的列上，结果列不能填写")
              .arg(width)
              .arg(model_->Caption(Logical(area.left)))
              .toStdString());
    }
    for (int r = area.top; r <= area.bottom; ++r) {
      const std::vector<std::string>& record = block[(r - area.top) % height];
      for (int c = area.left; c <= area.right; ++c) {
        // A short record leaves the cells it does not reach as they are.
        const auto at = static_cast<std::size_t>((c - area.left) % width);
        if (at >= record.size()) continue;
        const int column = Logical(c);
        area.cells.emplace_back(
            r, column, at < header.size() ? Pasted(header[at], column, record[at]) : record[at]);
      }
    }
  }
  if (area.cells.empty()) {
    throw std::runtime_error("无法粘贴：所选的是计算结果的列，结果列不能填写");
  }
  return area;
}

std::string SheetView::Pasted(const std::string& header, int column,
                              const std::string& cell) const {
  const std::string& into = model_->Document().Header()[column];
  if (std::optional<std::string> text = linelist::PastedCell(header, into, cell)) return *text;
  throw std::runtime_error(QString("无法粘贴：“%1”列的“%2”以 mm 计，而“%3”列的数字都按公称直径 "
                                   "DN 读；请写成 DN 尺寸后再粘贴")
                               .arg(QString::fromStdString(header), QString::fromStdString(cell),
                                    model_->Caption(column))
                               .toStdString());
}

// On-screen position of a model column; Logical is the reverse. The two differ once columns are
// shown in another order.
int SheetView::Visual(int column) const {
  return horizontalHeader()->visualIndex(column);
}

int SheetView::Logical(int visual) const {
  return horizontalHeader()->logicalIndex(visual);
}

// Asks what to do with an unrecognised first record, and erases it from the caller's block if the
// user discards it. Returns false to call off the paste.
bool SheetView::KeepFirstRecord(std::vector<std::vector<std::string>>& block) {
  QStringList cells;
  for (const std::string& cell : block.front()) cells << QString::fromStdString(cell);
  const QString question =
      QString("第一行“%1”像是表头，但没有一项是清单认得的列名。\n粘贴时如何处理这一行？")
          .arg(cells.join("，"));
  // The cases are the positions of the labels in this list, so reordering the labels means
  // reordering the cases. Any answer but the first two counts as cancelling.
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
  // With nothing to copy, the clipboard keeps what it had.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void SheetView::Cut() {
  // The copy has to come first, since clearing empties the very cells it reads.
  Copy();
  ClearSelectedCells("剪切");
}

void SheetView::Paste() {
  PasteOnto(QApplication::clipboard()->text());
}

void SheetView::PasteAsLines() {
  PasteTsv(QApplication::clipboard()->text());
}

void SheetView::ClearSelectedCells(const QString& what) {
  std::vector<std::pair<QModelIndex, std::string>> changes;
  // Result cells may be among these; SetFields leaves them out, so the selection needs no
  // filtering here.
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) changes.emplace_back(i, "");
  model_->SetFields(changes, what);
}

void SheetView::FillDown() {
  std::map<int, std::set<int>> rowsOf;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
    if (model_->IsInputColumn(i.column())) rowsOf[i.column()].insert(i.row());
  }
  const QModelIndex current = currentIndex();
  if (rowsOf.empty() && current.isValid() && model_->IsInputColumn(current.column())) {
    rowsOf[current.column()].insert(current.row());
  }
  std::vector<std::pair<QModelIndex, std::string>> changes;
  for (auto& [column, rows] : rowsOf) {
    // Alone on its line, a cell takes the one above it.
    int from = *rows.begin();
    if (rows.size() == 1) --from;
    if (from < 0) continue;
    const std::string text(model_->Document().Field(from, column));
    for (int row : rows) {
      if (row != from) changes.emplace_back(model_->index(row, column), text);
    }
  }
  model_->SetFields(changes, "向下填充");
}

// Ends an edit in progress and stores its text, so that code which reads the document next sees
// what was typed. The frozen columns have editors of their own and go first.
void SheetView::CommitEditor() {
  if (frozen_ != nullptr) frozen_->CommitEditor();
  if (state() != QAbstractItemView::EditingState) return;
  // Typing, F2 and a double click all edit the current cell.
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  // Commit comes before closing, as closing alone would lose the text. NoHint leaves the current
  // cell where it is.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// On the last line the current cell stays put; no line is added.
void SheetView::MoveDown() {
  const QModelIndex current = currentIndex();
  if (current.isValid() && current.row() + 1 < model_->rowCount()) {
    setCurrentIndex(model_->index(current.row() + 1, current.column()));
  }
}

void SheetView::keyPressEvent(QKeyEvent* event) {
  // While a cell is being edited these keys keep their usual meaning and go to the base class.
  // Otherwise the early returns stop it from handling them a second time.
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

bool SheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // A frozen column is edited in the band that shows it, since an editor in the table beneath
  // would be covered. If the band declines, the table tries itself.
  if (frozen_ != nullptr && index.isValid() && frozen_->IsFrozen(index.column()) &&
      frozen_->Edit(index, trigger, event)) {
    return true;
  }
  return QTableView::edit(index, trigger, event);
}

// Does what should follow an edit when only the hint is at hand: Enter moves down, and Tab or
// Shift+Tab goes to the neighbouring cell and opens it if it takes typing.
void SheetView::EditorClosed(QAbstractItemDelegate::EndEditHint hint) {
  if (hint == QAbstractItemDelegate::SubmitModelCache) {
    MoveDown();
  } else if (hint == QAbstractItemDelegate::EditNextItem ||
             hint == QAbstractItemDelegate::EditPreviousItem) {
    const QModelIndex next = moveCursor(
        hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!next.isValid()) return;
    setCurrentIndex(next);
    // The one-argument edit() calls the virtual three-argument one, so a frozen cell still opens
    // in its band.
    if (next.flags() & Qt::ItemIsEditable) QTableView::edit(next);
  }
}

// The base class scrolls a cell into the viewport but knows nothing of the bands covering its
// sides, so the rest is corrected afterwards. The bar's values count as pixels because the
// constructor chose ScrollPerPixel.
void SheetView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QScrollBar* bar = horizontalScrollBar();
  const int kept = bar->value();
  QTableView::scrollTo(index, hint);
  if (frozen_ == nullptr || !index.isValid()) return;
  if (frozen_->IsFrozen(index.column())) {
    // A frozen column is in sight already, so the sideways scroll is undone and only the vertical
    // one remains.
    bar->setValue(kept);
    return;
  }
  const int left = frozen_->LeftWidth();
  const int right = viewport()->width() - frozen_->RightWidth();
  const int x = columnViewportPosition(index.column());
  const int width = columnWidth(index.column());
  if (x < left) {
    bar->setValue(bar->value() - (left - x));
  } else if (x + width > right) {
    // With free space from 200 to 900, a cell at 850 that is 120 wide scrolls by 70. One at 300
    // that is 900 wide would need 300, but scrolls by 100, so that its left edge does not slip
    // under the left band.
    bar->setValue(bar->value() + std::min(x + width - right, x - left));
  }
}

std::vector<QHeaderView*> SheetView::ColumnHeaders() const {
  std::vector<QHeaderView*> headers{horizontalHeader()};
  if (frozen_ == nullptr) return headers;
  for (QTableView* band : frozen_->Bands()) headers.push_back(band->horizontalHeader());
  return headers;
}

void SheetView::updateGeometries() {
  QTableView::updateGeometries();
  // Qt can call this before a model is set, when there are no bands yet. Otherwise they are placed
  // after the base class has settled its own layout, as they also are on a resize.
  if (frozen_ != nullptr) frozen_->Place();
}

void SheetView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  if (frozen_ != nullptr) frozen_->Place();
}

}  // namespace tarvalin
