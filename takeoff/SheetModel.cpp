#include "takeoff/SheetModel.h"

#include <QBrush>
#include <QColor>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "linelist/document/sheet_rules.h"
#include "linelist/document/sort_order.h"
#include "linelist/lines/page_line.h"
#include "linelist/words/pipe_series.h"
#include "quantities/quantities.h"
#include "ui/Locale.h"
#include "ui/Text.h"

namespace tarvalin {

using linelist::Column;

namespace {

// A calm amber for a line that keeps a rule of its own, apart from the red of
// errors and the grey of defaults and results.
const QColor kOwnRuleColor(255, 236, 196);
// A deeper amber for a size that looks typed wrong: the line still counts.
const QColor kDoubtColor(255, 204, 112);
const QColor kGrey(160, 160, 160);
// A result measured from drawings, in place of the formula's.
const QColor kMeasuredColor(204, 232, 255);

// A field of a computed line that its kind does not read (a vessel's 伴热方式):
// kept, shown in grey, counted for nothing.
bool Unread(const linelist::Document& document, int row, std::optional<Column> column) {
  const linelist::ResultFigures& r = document.FiguresOf(row);
  return column && !r.fault && r.kind != linelist::Kind::None &&
         !document.Field(row, document.IndexOf(*column)).empty() &&
         !linelist::LineReads(document, row, *column);
}

}  // namespace

// One undoable change: redo and undo call back into the model's Apply steps.
class SheetModel::Command : public QUndoCommand {
 public:
  Command(const QString& text, std::function<void()> redo, std::function<void()> undo)
      : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo)) {}
  void redo() override { redo_(); }
  void undo() override { undo_(); }

 private:
  std::function<void()> redo_, undo_;
};

SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent), undo_(new QUndoStack(this)) {
  document_ = linelist::Document(DecimalSeparator());
}

void SheetModel::Reset(linelist::Document document) {
  beginResetModel();
  document_ = std::move(document);
  endResetModel();
  undo_->clear();
  emit TotalsChanged();
  emit PropertiesChanged();
}

void SheetModel::InsertLines(int row, Lines lines, const QString& what) {
  if (lines.empty()) return;
  const int count = static_cast<int>(lines.size());
  undo_->push(new Command(
      what, [this, row, lines] { ApplyInsert(row, lines); },
      [this, row, count] { ApplyRemove(row, count); }));
}

void SheetModel::RemoveLines(int row, int count) {
  if (count <= 0) return;
  Lines removed;
  // Whole lines, so that a line read with stray bytes is marked again on undo.
  for (int i = row; i < row + count; ++i) removed.push_back(document_.LineAt(i));
  undo_->push(new Command(
      "删除行", [this, row, count] { ApplyRemove(row, count); },
      [this, row, removed] { ApplyInsert(row, removed); }));
}

void SheetModel::DuplicateLines(int row, int count) {
  Lines copies;
  for (int i = row; i < row + count; ++i) copies.push_back(document_.LineAt(i));
  InsertLines(row + count, std::move(copies), "复制行");
}

void SheetModel::MoveLine(int from, int to) {
  if (from == to || to < 0 || to >= rowCount()) return;
  undo_->push(new Command(
      "移动行", [this, from, to] { ApplyMove(from, to); },
      [this, from, to] { ApplyMove(to, from); }));
}

void SheetModel::SortLines(int column, bool descending) {
  std::vector<std::string> texts;
  texts.reserve(document_.RowCount());
  const linelist::Layout& layout = document_.ColumnLayout();
  const bool diameters = column == layout[linelist::Column::Diameter];
  for (int row = 0; row < rowCount(); ++row) {
    texts.push_back(data(index(row, column), Qt::EditRole).toString().toStdString());
    // A DN size sorts by the outer diameter it stands for (DN50 beside 57,
    // before DN100), as an estimator reads the column.
    if (diameters) {
      const std::string_view outer = linelist::OuterDiameterOfField(
          texts.back(), layout.nominalDiameter, document_.ResultsOf(row).rule.series);
      if (!outer.empty()) texts.back() = std::string(outer);
    }
  }
  const std::vector<std::size_t> order =
      linelist::SortedOrder(texts, document_.DecimalSeparator(), descending);
  std::vector<std::size_t> back(order.size());
  bool moves = false;
  for (std::size_t place = 0; place < order.size(); ++place) {
    back[order[place]] = place;
    moves = moves || order[place] != place;
  }
  if (!moves) return;
  undo_->push(new Command(
      descending ? "降序排序" : "升序排序", [this, order] { ApplyOrder(order); },
      [this, back] { ApplyOrder(back); }));
}

void SheetModel::SetFields(const std::vector<std::pair<QModelIndex, std::string>>& changes,
                           const QString& what) {
  auto edits = std::make_shared<FieldEdits>();
  std::set<int> changed, notesTyped;  // lines whose inputs change; whose notes
  const std::vector<std::string>& header = document_.Header();
  for (const auto& [index, text] : changes) {
    if (!IsInputColumn(index.column())) continue;
    const std::string_view old = document_.Field(index.row(), index.column());
    if (old == text) continue;
    edits->emplace_back(index.row(), index.column(), std::string(old), text);
    if (linelist::ColumnNamed(header[index.column()])) changed.insert(index.row());
    if (linelist::FreeColumnNamed(header[index.column()]) == "notes") {
      notesTyped.insert(index.row());
    }
  }
  if (edits->empty()) return;
  // What a calculator page noted of a line's figures is untrue once its
  // inputs change: it goes in the same step.
  const auto notes = std::find_if(header.begin(), header.end(), [](const std::string& h) {
    return linelist::FreeColumnNamed(h) == "notes";
  });
  for (int row : changed) {
    if (notes == header.end() || notesTyped.count(row)) continue;
    const int column = static_cast<int>(notes - header.begin());
    const std::string old(document_.Field(row, column));
    std::string kept = linelist::WithoutPageNotes(old);
    if (kept != old) edits->emplace_back(row, column, old, std::move(kept));
  }
  undo_->push(new Command(
      what, [this, edits] { ApplyFields(*edits, false); },
      [this, edits] { ApplyFields(*edits, true); }));
}

void SheetModel::SetProject(const QString& name) {
  const std::string old = document_.Project();
  const std::string now = name.toStdString();
  if (old == now) return;
  undo_->push(new Command(
      "项目名称", [this, now] { ApplyProject(now); }, [this, old] { ApplyProject(old); }));
}

void SheetModel::SetDefaults(const std::string& edition, const std::string& headFactor) {
  const linelist::Document& doc = document_;
  const std::string oldEdition = doc.PropertyText(linelist::Property::DefaultEdition);
  const std::string oldFactor = doc.PropertyText(linelist::Property::DefaultHeadFactor);
  const std::string series = doc.PropertyText(linelist::Property::PipeSeries);
  if (edition == oldEdition && headFactor == oldFactor) return;
  linelist::ReadDefaults(edition, headFactor, doc.DecimalSeparator());  // throws before the command
  undo_->push(new Command(
      "清单默认值",
      [this, edition, headFactor, series] { ApplyDefaults(edition, headFactor, series); },
      [this, oldEdition, oldFactor, series] { ApplyDefaults(oldEdition, oldFactor, series); }));
}

void SheetModel::SetPipeSeries(const std::string& series) {
  const linelist::Document& doc = document_;
  const std::string edition = doc.PropertyText(linelist::Property::DefaultEdition);
  const std::string factor = doc.PropertyText(linelist::Property::DefaultHeadFactor);
  const std::string old = doc.PropertyText(linelist::Property::PipeSeries);
  if (series == old) return;
  linelist::ReadDefaults({}, {}, doc.DecimalSeparator(), series);  // throws before the command
  undo_->push(new Command(
      "管径系列", [this, edition, factor, series] { ApplyDefaults(edition, factor, series); },
      [this, edition, factor, old] { ApplyDefaults(edition, factor, old); }));
}

void SheetModel::SetBrackets(const linelist::SummaryBrackets& brackets) {
  const linelist::SummaryBrackets old = document_.Brackets();
  if (brackets == old) return;
  undo_->push(new Command(
      "汇总分档", [this, brackets] { ApplyBrackets(brackets); },
      [this, old] { ApplyBrackets(old); }));
}

void SheetModel::SetWork(const std::array<std::string, linelist::kWorkProperties>& texts) {
  const linelist::Document& doc = document_;
  std::array<std::string, linelist::kWorkProperties> old;
  std::array<std::string_view, linelist::kWorkProperties> views;
  for (std::size_t k = 0; k < linelist::kWorkProperties; ++k) {
    old[k] = doc.PropertyText(linelist::kWorkProperty[k]);
    views[k] = texts[k];
  }
  if (texts == old) return;
  linelist::ReadWorkDefaults(views, doc.DecimalSeparator());  // throws before the command
  undo_->push(new Command(
      "清单设置", [this, texts] { ApplyWork(texts); }, [this, old] { ApplyWork(old); }));
}

void SheetModel::SetCover(const std::array<std::string, linelist::kCoverProperties + 1>& texts) {
  const linelist::Document& doc = document_;
  std::array<std::string, linelist::kCoverProperties + 1> old;
  for (std::size_t k = 0; k < linelist::kCoverProperties; ++k) {
    old[k] = doc.PropertyText(linelist::kCoverProperty[k]);
  }
  old[linelist::kCoverProperties] = doc.PropertyText(linelist::Property::SheetNotes);
  if (texts == old) return;
  undo_->push(new Command(
      "封面与编制说明", [this, texts] { ApplyCover(texts); }, [this, old] { ApplyCover(old); }));
}

int SheetModel::AddColumn(const QString& name) {
  const std::string text = name.toStdString();
  undo_->push(new Command(
      "添加列", [this, text] { ApplyAddColumn(text); }, [this] { ApplyRemoveLastColumn(); }));
  return static_cast<int>(document_.ColumnCount()) - 1;
}

void SheetModel::ForgetStrayBytes() {
  if (document_.StrayByteRows().empty()) return;
  document_.ForgetStrayBytes();
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit TotalsChanged();
}

void SheetModel::ApplyFields(const FieldEdits& edits, bool back) {
  int top = rowCount();
  int bottom = -1;
  // The cells of one line, as a paste gives them, set together: the line is
  // computed once, not once a cell.
  std::vector<std::pair<std::size_t, std::string>> line;
  const auto apply = [&](auto first, auto last) {
    while (first != last) {
      const int row = std::get<0>(*first);
      line.clear();
      for (; first != last && std::get<0>(*first) == row; ++first) {
        const auto& [at, column, before, after] = *first;
        line.emplace_back(static_cast<std::size_t>(column), back ? before : after);
      }
      document_.SetFields(static_cast<std::size_t>(row), line);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  };
  // Undone in the reverse order, so a cell set twice ends as it began.
  if (back) {
    apply(edits.rbegin(), edits.rend());
  } else {
    apply(edits.begin(), edits.end());
  }
  if (bottom < top) return;
  emit dataChanged(index(top, 0), index(bottom, columnCount() - 1));
  emit TotalsChanged();
}

void SheetModel::ApplyInsert(int row, Lines lines) {
  beginInsertRows({}, row, row + static_cast<int>(lines.size()) - 1);
  document_.InsertRows(row, std::move(lines));
  endInsertRows();
  emit TotalsChanged();
}

SheetModel::Lines SheetModel::ApplyRemove(int row, int count) {
  beginRemoveRows({}, row, row + count - 1);
  Lines removed = document_.RemoveRows(row, count);
  endRemoveRows();
  emit TotalsChanged();
  return removed;
}

void SheetModel::ApplyMove(int from, int to) {
  beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
  document_.MoveRow(from, to);
  endMoveRows();
}

void SheetModel::ApplyOrder(const std::vector<std::size_t>& order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> placeOf(order.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    placeOf[order[place]] = static_cast<int>(place);
  }
  // The current cell and the selection go with their lines.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& i : before) after << index(placeOf[i.row()], i.column());
  // The lines themselves move, as they are: nothing is copied out and in.
  document_.Reorder(order);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  emit TotalsChanged();
}

void SheetModel::ApplyProject(const std::string& name) {
  document_.SetProject(name);
  emit PropertiesChanged();
}

void SheetModel::ApplyDefaults(const std::string& edition, const std::string& headFactor,
                               const std::string& series) {
  document_.SetDefaults(edition, headFactor, series);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit TotalsChanged();
  emit PropertiesChanged();
}

void SheetModel::ApplyBrackets(const linelist::SummaryBrackets& brackets) {
  document_.SetBrackets(brackets);
  emit TotalsChanged();
}

void SheetModel::ApplyWork(const std::array<std::string, linelist::kWorkProperties>& texts) {
  document_.SetWork(texts);
  // A line's empty work cell stands for the list's default.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit TotalsChanged();
  emit PropertiesChanged();
}

void SheetModel::ApplyCover(const std::array<std::string, linelist::kCoverProperties + 1>& texts) {
  document_.SetCover(texts);
  emit PropertiesChanged();
}

void SheetModel::ApplyAddColumn(const std::string& name) {
  beginResetModel();
  document_.AddColumn(name);
  endResetModel();
}

void SheetModel::ApplyRemoveLastColumn() {
  beginResetModel();
  document_.RemoveLastColumn();
  endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(document_.RowCount());
}

int SheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid()
             ? 0
             : static_cast<int>(document_.ColumnCount() + linelist::kResultColumns.size());
}

int SheetModel::ErrorCellColumn(const linelist::ResultFigures& results) const {
  if (!results.fault) return -1;
  const std::string& at = results.fault->column;
  if (const auto known = linelist::ColumnNamed(at)) {
    return document_.IndexOf(*known);
  }
  for (std::size_t i = 0; i < linelist::kResultColumns.size(); ++i) {
    if (linelist::kResultColumns[i].name == at) {
      return ResultColumn(static_cast<int>(i));
    }
  }
  return -1;
}

std::optional<Column> SheetModel::KnownColumn(int column) const {
  if (!IsInputColumn(column)) return std::nullopt;
  for (std::size_t c = 0; c < linelist::kColumnCount; ++c) {
    if (document_.IndexOf(static_cast<Column>(c)) == column) return static_cast<Column>(c);
  }
  return std::nullopt;
}

bool SheetModel::ShowsDefault(int row, int column) const {
  const std::optional<Column> known = KnownColumn(column);
  return known && linelist::ShowsDefault(document_, row, *known);
}

// The edition and head factor an empty cell stands for are the document's.
QString SheetModel::DefaultShown(Column column) const {
  const linelist::Rule& rule = document_.Defaults();
  if (column == Column::Edition) return Q(std::string(linelist::EditionName(rule.edition)));
  if (column == Column::HeadFactor) {
    return Q(quantities::FormatNumber(rule.headFactor, document_.DecimalSeparator()));
  }
  if (column == Column::Tracing) return Q(linelist::TracingNames().front().caption);
  return Q(std::string(linelist::DefaultText(column)));
}

QString SheetModel::OwnRule(int row, int column) const {
  if (!IsInputColumn(column)) return {};
  const linelist::RuleParts own = linelist::OwnRule(document_, row);
  const linelist::Results& r = document_.ResultsOf(row);
  if (column == document_.IndexOf(Column::Edition) && own.edition) {
    return QString("此行按 %1 年版定额计算，清单默认为 %2 年版")
        .arg(Q(std::string(linelist::EditionName(r.rule.edition))), DefaultShown(Column::Edition));
  }
  if (column == document_.IndexOf(Column::HeadFactor) && own.headFactor) {
    const char separator = document_.DecimalSeparator();
    return QString("此行封头系数为 %1，清单默认为 %2")
        .arg(Q(quantities::FormatNumber(r.rule.headFactor, separator)),
             DefaultShown(Column::HeadFactor));
  }
  return {};
}

QString SheetModel::Doubt(int row, int column) const {
  QStringList reasons;
  for (const linelist::SizeDoubt& d : document_.DoubtsOf(row)) {
    if (document_.IndexOf(d.column) == column) {
      reasons << Q(linelist::DoubtWording(d.doubt, linelist::Language::Chinese));
    }
  }
  if (reasons.isEmpty()) return {};
  return "数值似有误，请核对：" + reasons.join("；") + "。此行照常计算并计入合计";
}

QString SheetModel::Hint(int row, int column) const {
  const std::optional<Column> known = KnownColumn(column);
  if (!known) return {};
  const std::string_view text = document_.Field(row, column);
  const linelist::Kind kind = document_.FiguresOf(row).kind;
  if (known == Column::Diameter || known == Column::TracingDiameter) {
    const bool nominal = known == Column::Diameter && document_.ColumnLayout().nominalDiameter;
    const std::string_view outer =
        linelist::OuterDiameterOfField(text, nominal, document_.Defaults().series);
    return outer.empty() ? QString() : Q(outer) + " mm";
  }
  // The area a pipe's joints patch, in grey after their count.
  if (known == Column::Joints) {
    const std::string area = document_.ResultsOf(row).jointArea;
    return area.empty() ? QString() : Q(area) + " m²";
  }
  if (known == Column::Length && text.empty()) {
    if (kind == linelist::Kind::Pipe || kind == linelist::Kind::Duct) return "m";
    if (kind == linelist::Kind::Vessel) return "mm";
  }
  return {};
}

QString SheetModel::Measured(int row, int column) const {
  if (IsInputColumn(column)) return {};
  const std::size_t result = static_cast<std::size_t>(column) - document_.ColumnCount();
  if (result < linelist::kFirstQuantity || result >= linelist::kFirstQuantity + 3) return {};
  if (!document_.FiguresOf(row).measured[result - linelist::kFirstQuantity]) return {};
  const int note = document_.IndexOf(Column::MeasuredNote);
  const std::string_view text = note >= 0 ? document_.Field(row, note) : std::string_view();
  return text.empty() ? QString("实测值，代替公式的计算结果")
                      : QString("实测值，代替公式的计算结果：%1").arg(Q(text));
}

QString SheetModel::HintTip(int row, int column) const {
  const std::optional<Column> known = KnownColumn(column);
  const linelist::Kind kind = document_.FiguresOf(row).kind;
  if (known == Column::Length && kind == linelist::Kind::Pipe) return "管道长度，以 m 计";
  if (known == Column::Length && kind == linelist::Kind::Vessel) return "设备筒体长度，以 mm 计";
  if (known == Column::Length && kind == linelist::Kind::Duct) return "风管长度，以 m 计";
  const QString hint = Hint(row, column);
  if (hint.isEmpty()) return {};
  if (known == Column::Joints) {
    return QString("补口面积 %1（每个补口按 400 mm 管长计，外径 426 mm 以上按 600 mm）").arg(hint);
  }
  const linelist::PipeSeries series = document_.Defaults().series;
  return QString("%1 为公称直径，按%2取外径 %3")
      .arg(Q(document_.Field(row, column)), Q(linelist::PipeSeriesCaption(series)), hint);
}

QString SheetModel::Shown(int row, int column) const {
  if (IsInputColumn(column)) {
    const std::string_view text = document_.Field(row, column);
    if (ShowsDefault(row, column)) return DefaultShown(*KnownColumn(column));
    // The sheet shows a tracing arrangement by its Chinese name.
    if (KnownColumn(column) == Column::Tracing) {
      for (const linelist::TracingNaming& t : linelist::TracingNames()) {
        if (linelist::IsNamed(linelist::Trimmed(text), t.name)) return Q(t.caption);
      }
    }
    return Q(text);
  }
  const linelist::Results& r = document_.ResultsOf(row);
  const auto result = static_cast<std::size_t>(column) - document_.ColumnCount();
  if (result == linelist::kErrorResult)
    return Q(linelist::ErrorText(r, linelist::Language::Chinese));
  return Q(linelist::ResultText(r, result));
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return Shown(row, column);
    case Qt::EditRole:
      return IsInputColumn(column) ? Q(document_.Field(row, column)) : Shown(row, column);
    case kHintRole:
      return Hint(row, column);
    case Qt::ForegroundRole:
      if (ShowsDefault(row, column) || Unread(document_, row, KnownColumn(column))) {
        return QBrush(kGrey);
      }
      if (column == ErrorColumn()) return QBrush(QColor(192, 0, 0));
      return {};
    case Qt::BackgroundRole:
      if (column == ErrorCellColumn(document_.FiguresOf(row))) return QBrush(QColor(255, 200, 200));
      if (!Measured(row, column).isEmpty()) return QBrush(kMeasuredColor);
      if (!IsInputColumn(column)) return QBrush(QColor(240, 240, 240));
      if (!OwnRule(row, column).isEmpty()) return QBrush(kOwnRuleColor);
      if (!Doubt(row, column).isEmpty()) return QBrush(kDoubtColor);
      return {};
    case Qt::ToolTipRole: {
      const linelist::Results& r = document_.ResultsOf(row);
      QString first;
      if (r.fault) {
        first = Q(linelist::ErrorText(r, linelist::Language::Chinese));
      } else if (const QString own = OwnRule(row, column); !own.isEmpty()) {
        first = own;
      } else if (const QString measured = Measured(row, column); !measured.isEmpty()) {
        first = measured;
      } else if (ShowsDefault(row, column)) {
        first = QString("空白时取默认值 %1").arg(Shown(row, column));
      } else if (Unread(document_, row, KnownColumn(column))) {
        first = QString("%1不用此列，不计入计算").arg(Q(linelist::KindCaption(r.kind)));
      } else {
        first = Doubt(row, column);
      }
      // What a cell's grey hint means is said under the rest.
      QStringList tips;
      for (const QString& tip : {first, HintTip(row, column)}) {
        if (!tip.isEmpty()) tips << tip;
      }
      return tips.isEmpty() ? QVariant() : QVariant(tips.join("\n"));
    }
    case Qt::TextAlignmentRole:
      if (!IsInputColumn(column) && column != ErrorColumn()) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      }
      return {};
    default:
      return {};
  }
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !IsInputColumn(index.column())) return false;
  SetFields({{index, value.toString().toStdString()}}, "编辑");
  return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (IsInputColumn(index.column())) f |= Qt::ItemIsEditable;
  return f;
}

QString SheetModel::Caption(int column) const {
  if (!IsInputColumn(column)) {
    return Q(linelist::kResultColumns[column - document_.ColumnCount()].caption);
  }
  return Q(linelist::SheetCaption(document_.Header()[column]));
}

QString SheetModel::FileName(int column) const {
  if (IsInputColumn(column)) return Q(document_.Header()[column]);
  return Q(linelist::kResultColumns[column - document_.ColumnCount()].name);
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  if (role == Qt::DisplayRole) return Caption(section);
  if (role == Qt::ToolTipRole) {
    QString tip = QString("文件中的列名: %1").arg(FileName(section));
    const auto known =
        IsInputColumn(section) ? linelist::ColumnNamed(document_.Header()[section]) : std::nullopt;
    if (known == Column::Length) tip += "\n管道、风管长度以 m 计，设备筒体长度以 mm 计";
    if (known == Column::Thickness) {
      tip += "\n管道分层绝热时由内向外写各层厚度，如 60+60，各层分别计算";
    }
    if (known == Column::TracingDiameter) {
      tip +=
          "\n两根规格不同的伴热管夹角≤90°时，填两根的直径，如 "
          "25+32（按较大一根计），伴热方式取单管";
    }
    if (known == Column::Diameter) tip += "\n可写作 DN50 等公称直径，按清单的管径系列取外径";
    if (known == Column::Tracing) {
      tip += "\n单管（文件中为 single）: 单管伴热或双管夹角≤90°；双管（wide）: 双管夹角＞90°";
    }
    if (known == Column::Nozzles)
      tip += "\n每项“直径x长度”(mm)，以 ; 分隔，如 500x200;100x150（x 也可写作 ×、X 或 *）";
    return tip;
  }
  return {};
}

}  // namespace tarvalin
