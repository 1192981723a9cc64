#include "takeoff/SummaryPane.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "linelist/document/tsv.h"
#include "takeoff/CopyCells.h"
#include "takeoff/SheetModel.h"
#include "ui/Guard.h"
#include "ui/Questions.h"
#include "ui/QuickCells.h"

namespace tarvalin {

namespace {

const QString kTitle = QStringLiteral("汇总分档");

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Every kind a line may be, in the kinds' order.
std::vector<linelist::KindNaming> LineKinds() {
  const auto kinds = linelist::Kinds();
  return {kinds.begin(), kinds.end()};
}

}  // namespace

BracketsDialog::BracketsDialog(const linelist::SummaryBrackets& brackets, char decimalSeparator,
                               QWidget* parent)
    : QDialog(parent), separator_(decimalSeparator) {
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      "每类可填若干上限（mm，以空格分隔），每档含其上限，大于最后一个上限的另成一档；"
      "不填则每个直径、厚度各为一组。",
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("直径上限(mm)", this), 0, 1);
  grid->addWidget(new QLabel("厚度上限(mm)", this), 0, 2);
  int row = 1;
  for (const linelist::KindNaming& k : LineKinds()) {
    grid->addWidget(new QLabel(Q(std::string(k.caption)), this), row, 0);
    std::array<QLineEdit*, 2> pair{};
    const linelist::Brackets& b = brackets.Of(k.kind);
    const std::vector<quantities::Number>* bounds[] = {&b.diameter, &b.thickness};
    const linelist::Column columns[] = {linelist::Column::Diameter, linelist::Column::Thickness};
    for (int i = 0; i < 2; ++i) {
      pair[i] = new QLineEdit(Q(linelist::BoundsText(*bounds[i], separator_)), this);
      pair[i]->setObjectName(QString("%1_%2").arg(Q(std::string(k.name))).arg(i == 0 ? "d" : "t"));
      // A dome has no diameter and a turn-up no thickness.
      pair[i]->setEnabled(linelist::KindUses(k.kind, columns[i]));
      grid->addWidget(pair[i], row, 1 + i);
    }
    fields_.push_back(pair);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("确定");
  buttons->button(QDialogButtonBox::Cancel)->setText("取消");
  connect(buttons, &QDialogButtonBox::accepted, this, &BracketsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &BracketsDialog::reject);
  layout->addWidget(buttons);
}

std::optional<linelist::SummaryBrackets> BracketsDialog::Brackets() {
  linelist::SummaryBrackets brackets;
  const std::vector<linelist::KindNaming> kinds = LineKinds();
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    for (int i = 0; i < 2; ++i) {
      QLineEdit* field = fields_[k][i];
      if (!field->isEnabled()) continue;
      const auto bounds = linelist::ReadBounds(field->text().toStdString(), separator_);
      if (!bounds) {
        Ask().Refuse(
            this, kTitle,
            QString("%1的%2上限须为正数，以空格分隔：“%3”")
                .arg(Q(std::string(kinds[k].caption)), i == 0 ? "直径" : "厚度", field->text()));
        field->setFocus();
        return std::nullopt;
      }
      (i == 0 ? brackets.Of(kinds[k].kind).diameter : brackets.Of(kinds[k].kind).thickness) =
          *bounds;
    }
  }
  return brackets;
}

void BracketsDialog::accept() {
  if (Brackets()) QDialog::accept();
}

SummaryModel::SummaryModel(const linelist::Document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

SummaryModel::Touched SummaryModel::Show(const linelist::Summary::Changes& changes) {
  Touched touched;
  cached_ = -1;
  // Beyond a few hundred groups at once, one new table costs less than a
  // row inserted or removed at a time.
  if (changes.all || changes.keys.size() > 256) {
    beginResetModel();
    keys_ = document_.SummaryKeys();
    endResetModel();
    touched.all = true;
    return touched;
  }
  // The keys come in order, so a row inserted or removed moves none of those
  // already touched.
  int first = -1;
  int last = -1;
  for (const linelist::Summary::Key& key : changes.keys) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    const int row = static_cast<int>(at - keys_.begin());
    const bool there = at != keys_.end() && *at == key;
    const bool now = document_.SummaryGroup(key).has_value();
    if (there && !now) {
      beginRemoveRows({}, row, row);
      keys_.erase(at);
      endRemoveRows();
      continue;
    }
    if (!now) continue;
    if (!there) {
      beginInsertRows({}, row, row);
      keys_.insert(at, key);
      endInsertRows();
    } else {
      first = first < 0 ? row : first;
      last = row;
    }
    touched.rows.push_back(row);
  }
  if (first >= 0) emit dataChanged(index(first, 0), index(last, columnCount() - 1));
  return touched;
}

int SummaryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

int SummaryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(linelist::kSummaryColumns);
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    if (cached_ != index.row()) {
      const auto row = document_.SummaryGroup(keys_[static_cast<std::size_t>(index.row())]);
      cells_ = row ? linelist::SummaryCells(*row) : decltype(cells_){};
      cached_ = index.row();
    }
    return Q(cells_[static_cast<std::size_t>(index.column())]);
  }
  // The count and the figures line up on the right.
  if (role == Qt::TextAlignmentRole && index.column() >= 4) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Q(std::string(linelist::SummaryCaptions()[static_cast<std::size_t>(section)]));
}

SummaryPane::SummaryPane(SheetModel* model, QWidget* parent)
    : QDockWidget("汇总", parent),
      model_(model),
      groups_(new SummaryModel(model->Document(), this)),
      table_(new QTableView(this)) {
  setObjectName("SummaryPane");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  auto* brackets = new QPushButton("分档…", body);
  brackets->setObjectName("EditBrackets");
  auto* copy = new QPushButton("复制", body);
  copy->setObjectName("CopySummary");
  bar->addWidget(brackets);
  bar->addWidget(copy);
  bar->addStretch(1);
  layout->addLayout(bar);
  table_->setObjectName("SummaryTable");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  // Rows as close as the totals' below the sheet, whatever the style's default.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setModel(groups_);
  // An edit that adds or takes away a group draws every group in view again.
  table_->setItemDelegate(new QuickCells(table_));
  layout->addWidget(table_);
  setWidget(body);

  const Tell refuse = [this](const QString& message) { Ask().Refuse(this, "汇总", message); };
  CopyAsCells(
      table_, copy, this, [this] { return Tsv(); }, refuse);
  connect(brackets, &QPushButton::clicked, this, Guarded([this] { EditBrackets(); }, refuse));
  connect(model_, &SheetModel::TotalsChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(this, &QDockWidget::visibilityChanged, this, [this, refuse](bool visible) {
    inFront_ = visible;
    RunGuarded([this] { Refresh(); }, refuse);
  });
  Refresh();
}

void SummaryPane::Refresh() {
  // A hidden pane, or one behind the 清单's tab (which leaves it visible to
  // Qt), waits to be shown: the document makes the summary only when first
  // asked for.
  if (!inFront_) return;
  Widen(groups_->Show(model_->TakeSummaryChanges()));
}

void SummaryPane::Widen(const SummaryModel::Touched& touched) {
  if (touched.all || touched.rows.size() > 64) {
    table_->resizeColumnsToContents();
    return;
  }
  // Measured on the rows shown anew alone: a figure that grows widens its
  // column, and no edit measures every group.
  for (int c = 0; c < groups_->columnCount(); ++c) {
    int width = table_->columnWidth(c);
    for (const int r : touched.rows) {
      width = std::max(width, table_->sizeHintForIndex(groups_->index(r, c)).width() +
                                  (table_->showGrid() ? 1 : 0));
    }
    if (width != table_->columnWidth(c)) table_->setColumnWidth(c, width);
  }
}

std::string SummaryPane::Tsv() const {
  std::vector<std::vector<std::string>> records;
  const auto& captions = linelist::SummaryCaptions();
  records.emplace_back(captions.begin(), captions.end());
  for (const linelist::SummaryRow& row : model_->Document().Summary()) {
    const auto cells = linelist::SummaryCells(row);
    records.emplace_back(cells.begin(), cells.end());
  }
  return linelist::FormatTsv(records);
}

void SummaryPane::EditBrackets() {
  const linelist::Document& document = model_->Document();
  BracketsDialog dialog(document.Brackets(), document.DecimalSeparator(), this);
  if (Ask().RunDialog(dialog) != QDialog::Accepted) return;
  if (const auto brackets = dialog.Brackets()) model_->SetBrackets(*brackets);
}

}  // namespace tarvalin
