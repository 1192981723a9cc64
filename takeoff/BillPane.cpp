#include "takeoff/BillPane.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "linelist/document/tsv.h"
#include "takeoff/CopyCells.h"
#include "takeoff/SheetModel.h"
#include "ui/Guard.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Where the quantities stand: 工程量 in the bill, the third in the norm.
constexpr int kBillQuantity = 5;
constexpr std::string_view kNormCaptions[] = {"定额项目", "单位", "工程量"};

}  // namespace

BillModel::BillModel(QObject* parent) : QAbstractTableModel(parent) {}

void BillModel::Show(std::vector<linelist::BillRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int BillModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BillModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(linelist::kBillColumns);
}

QVariant BillModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole) {
    return Q(linelist::BillCells(rows_[row], row + 1)[static_cast<std::size_t>(index.column())]);
  }
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kBillQuantity ? QVariant::fromValue(Qt::AlignRight | Qt::AlignTop)
                                           : QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
  }
  if (role == Qt::ToolTipRole) {
    return QString("%1 行计入此项").arg(rows_[row].lines);
  }
  return {};
}

QVariant BillModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Q(std::string(linelist::BillCaptions()[static_cast<std::size_t>(section)]));
}

NormModel::NormModel(QObject* parent) : QAbstractTableModel(parent) {}

void NormModel::Show(std::vector<linelist::NormRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int NormModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int NormModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant NormModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const linelist::NormRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    const std::string* cells[] = {&row.description, &row.unit, &row.quantity};
    return Q(*cells[index.column()]);
  }
  if (role == Qt::TextAlignmentRole && index.column() == 2) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant NormModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return Q(std::string(kNormCaptions[section]));
}

BillPane::BillPane(SheetModel* model, QWidget* parent)
    : QDockWidget("清单", parent),
      model_(model),
      bill_(new BillModel(this)),
      norm_(new NormModel(this)),
      table_(new QTableView(this)),
      normTable_(new QTableView(this)) {
  setObjectName("BillPane");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  auto* copy = new QPushButton("复制", body);
  copy->setObjectName("CopyBill");
  auto* note = new QLabel("分部分项工程量清单；选中一项，右侧列出其定额工程量", body);
  bar->addWidget(copy);
  bar->addWidget(note);
  bar->addStretch(1);
  layout->addLayout(bar);

  table_->setObjectName("BillTable");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(true);
  table_->verticalHeader()->hide();
  // A row as high as its numbered features.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->setModel(bill_);
  normTable_->setObjectName("NormTable");
  normTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  normTable_->verticalHeader()->hide();
  normTable_->setModel(norm_);
  auto* split = new QSplitter(Qt::Horizontal, body);
  split->addWidget(table_);
  split->addWidget(normTable_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);
  setWidget(body);

  const Tell refuse = [this](const QString& message) { Ask().Refuse(this, "清单", message); };
  CopyAsCells(
      table_, copy, this, [this] { return Tsv(); }, refuse);
  connect(model_, &SheetModel::TotalsChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(model_, &SheetModel::PropertiesChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(this, &QDockWidget::visibilityChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Guarded([this] { ShowNorm(); }, refuse));
  Refresh();
}

void BillPane::Refresh() {
  // A hidden pane waits to be shown: the bill is made when first asked for.
  if (!isVisible()) return;
  const int chosen = table_->currentIndex().isValid() ? table_->currentIndex().row() : 0;
  bill_->Show(model_->Document().BillRows());
  table_->resizeColumnsToContents();
  if (bill_->rowCount() > 0) {
    table_->selectRow(std::min(chosen, bill_->rowCount() - 1));
  }
  ShowNorm();
}

void BillPane::ShowNorm() {
  const QModelIndex current = table_->currentIndex();
  const auto& rows = bill_->Rows();
  norm_->Show(current.isValid() && static_cast<std::size_t>(current.row()) < rows.size()
                  ? rows[static_cast<std::size_t>(current.row())].norm
                  : std::vector<linelist::NormRow>{});
  normTable_->resizeColumnsToContents();
}

std::string BillPane::Tsv() const {
  std::vector<std::vector<std::string>> records;
  const auto& captions = linelist::BillCaptions();
  records.emplace_back(captions.begin(), captions.end());
  const std::vector<linelist::BillRow> rows = model_->Document().BillRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto cells = linelist::BillCells(rows[i], i + 1);
    records.emplace_back(cells.begin(), cells.end());
  }
  return linelist::FormatTsv(records);
}

}  // namespace tarvalin
