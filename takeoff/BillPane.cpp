#include "takeoff/BillPane.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "linelist/document/tsv.h"
#include "linelist/words/wording.h"
#include "takeoff/CopyCells.h"
#include "takeoff/SheetModel.h"
#include "ui/Guard.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Where the quantities stand: 工程量 in the bill, the third in the norm; and
// the two cells that number a row, 序号 and 项目编码.
constexpr int kBillQuantity = 5;
constexpr int kBillCode = 1;
constexpr std::string_view kNormCaptions[] = {"定额项目", "单位", "工程量"};

constexpr char kSettingsTitle[] = "清单设置";
// The work columns whose defaults the first kWorkProperty properties are.
constexpr linelist::Column kWorkColumns[] = {
    linelist::Column::InsulationMaterial, linelist::Column::Jacket,
    linelist::Column::JacketThickness,    linelist::Column::VapourBarrier,
    linelist::Column::RustRemoval,        linelist::Column::Coating,
    linelist::Column::CoatingItem};
constexpr std::size_t kStandardAt = 7;
constexpr std::size_t kUnitAt = 8;

// How the bill measures, as its note says it.
QString Measure(const linelist::WorkDefaults& work) {
  const QString title = Q(std::string(linelist::BoqStandardTitle(work.standard)));
  const bool metres = work.standard == linelist::BoqStandard::E2024 ||
                      work.pipeUnit == linelist::PipeCoatingUnit::Metres;
  return QString("按 %1 计量，管道刷油、防腐蚀以 %2 计").arg(title, metres ? "m" : "m²");
}

// The choice whose data reads as the text does; -1 for none.
template <typename Named>
int ChoiceOf(const QComboBox* box, const std::string& text, Named named) {
  const auto kept = named(text);
  if (!kept) return -1;
  for (int i = 0; i < box->count(); ++i) {
    if (named(box->itemData(i).toString().toStdString()) == kept) return i;
  }
  return -1;
}
}  // namespace

BillSettingsDialog::BillSettingsDialog(
    const std::array<std::string, linelist::kWorkProperties>& texts, char decimalSeparator,
    QWidget* parent)
    : QDialog(parent),
      kept_(texts),
      separator_(decimalSeparator),
      standard_(new QComboBox(this)),
      unit_(new QComboBox(this)) {
  setWindowTitle(kSettingsTitle);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  standard_->setObjectName("BoqStandard");
  for (const auto standard : {linelist::BoqStandard::E2024, linelist::BoqStandard::E2013}) {
    standard_->addItem(Q(std::string(linelist::BoqStandardTitle(standard))),
                       Q(std::string(linelist::BoqStandardName(standard))));
  }
  standard_->setCurrentIndex(
      std::max(0, ChoiceOf(standard_, texts[kStandardAt], linelist::BoqStandardNamed)));
  form->addRow("清单计算规范", standard_);
  unit_->setObjectName("BoqPipeUnit");
  unit_->addItem("m²", "m2");
  unit_->addItem("m", "m");
  unit_->setCurrentIndex(
      std::max(0, ChoiceOf(unit_, texts[kUnitAt], linelist::PipeCoatingUnitNamed)));
  form->addRow("管道刷油、防腐蚀计量单位", unit_);
  // 2024 measures them in metres whatever the list says.
  const auto follow = [this] {
    unit_->setEnabled(standard_->currentData().toString() ==
                      Q(std::string(linelist::BoqStandardName(linelist::BoqStandard::E2013))));
  };
  connect(standard_, &QComboBox::currentIndexChanged, this, follow);
  follow();
  for (std::size_t k = 0; k < std::size(kWorkColumns); ++k) {
    auto* box = new QComboBox(this);
    box->setObjectName(Q(std::string(linelist::PropertyName(linelist::kWorkProperty[k]))));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItem(QString());  // none
    for (const std::string_view value : linelist::CommonValues(kWorkColumns[k])) {
      box->addItem(Q(std::string(value)));
    }
    box->setCurrentText(Q(texts[k]));
    box->setMinimumContentsLength(24);
    form->addRow(Q(std::string(linelist::PropertyCaption(linelist::kWorkProperty[k]))), box);
    defaults_.push_back(box);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("确定");
  buttons->button(QDialogButtonBox::Cancel)->setText("取消");
  connect(buttons, &QDialogButtonBox::accepted, this, &BillSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &BillSettingsDialog::reject);
  layout->addWidget(buttons);
}

std::array<std::string, linelist::kWorkProperties> BillSettingsDialog::Texts() const {
  std::array<std::string, linelist::kWorkProperties> texts = kept_;
  for (std::size_t k = 0; k < defaults_.size(); ++k) {
    texts[k] = defaults_[k]->currentText().trimmed().toStdString();
  }
  if (standard_->currentIndex() !=
      ChoiceOf(standard_, kept_[kStandardAt], linelist::BoqStandardNamed)) {
    texts[kStandardAt] = standard_->currentData().toString().toStdString();
  }
  // A 2024 bill keeps the list's 2013 unit as it is, for a return to 2013.
  if (unit_->isEnabled() &&
      unit_->currentIndex() != ChoiceOf(unit_, kept_[kUnitAt], linelist::PipeCoatingUnitNamed)) {
    texts[kUnitAt] = unit_->currentData().toString().toStdString();
  }
  return texts;
}

void BillSettingsDialog::accept() {
  const std::array<std::string, linelist::kWorkProperties> texts = Texts();
  std::array<std::string_view, linelist::kWorkProperties> views;
  for (std::size_t k = 0; k < linelist::kWorkProperties; ++k) views[k] = texts[k];
  try {
    linelist::ReadWorkDefaults(views, separator_);
  } catch (const linelist::FaultError& e) {
    Ask().Refuse(this, kSettingsTitle,
                 Q(linelist::FaultText(e.fault(), linelist::Language::Chinese)));
    for (QComboBox* box : defaults_) {
      if (box->objectName().toStdString() == e.fault().column) box->setFocus();
    }
    return;
  }
  QDialog::accept();
}

BillModel::BillModel(const linelist::Document& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

BillModel::Key BillModel::KeyOf(std::uint32_t id) const {
  return {document_.BillPlace(id), document_.Bill().CodeNumberOf(id), id};
}

int BillModel::Find(const Key& key) const {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
  return at != keys_.end() && *at == key ? static_cast<int>(at - keys_.begin()) : -1;
}

BillModel::Touched BillModel::Show(const linelist::Bill::Changes& changes) {
  Touched touched;
  cached_ = -1;
  const linelist::Bill& bill = document_.Bill();
  // Beyond a few hundred items at once, one new table costs less than a
  // row inserted or removed at a time.
  if (changes.all || changes.ids.size() > 256) {
    beginResetModel();
    keys_.clear();
    rowsWith_.clear();
    shownUnder_.assign(bill.Ids(), Key{});
    for (std::uint32_t id = 1; id < bill.Ids(); ++id) {
      if (bill.Fed(id)) keys_.push_back(KeyOf(id));
    }
    std::sort(keys_.begin(), keys_.end());
    for (const Key& key : keys_) {
      shownUnder_[key.id] = key;
      Count(key.id, 1);
    }
    endResetModel();
    touched.all = true;
    return touched;
  }
  if (shownUnder_.size() < bill.Ids()) shownUnder_.resize(bill.Ids());
  // Rows from here on may show other numbers: one put in or taken out
  // before them, or among those of their code.
  int renumbered = rowCount();
  for (const std::uint32_t id : changes.ids) {
    if (id >= shownUnder_.size()) continue;
    const Key old = shownUnder_[id];
    const bool there = old.id != 0;
    if (!bill.Fed(id)) {
      if (!there) continue;
      const int row = Find(old);
      beginRemoveRows({}, row, row);
      keys_.erase(keys_.begin() + row);
      endRemoveRows();
      shownUnder_[id] = Key{};
      Count(id, -1);
      renumbered = std::min(renumbered, row);
      continue;
    }
    const Key key = KeyOf(id);
    shownUnder_[id] = key;
    const int to =
        static_cast<int>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
    if (!there) {
      beginInsertRows({}, to, to);
      keys_.insert(keys_.begin() + to, key);
      endInsertRows();
      Count(id, 1);
      touched.added.push_back(id);
      renumbered = std::min(renumbered, to);
      continue;
    }
    touched.changed.push_back(id);
    if (key == old) continue;
    // Its first line moved, and it may come before or after others now.
    const int from = Find(old);
    if (to == from || to == from + 1) {
      keys_[static_cast<std::size_t>(from)] = key;
    } else {
      beginMoveRows({}, from, from, {}, to);
      if (to > from) {
        std::rotate(keys_.begin() + from, keys_.begin() + from + 1, keys_.begin() + to);
        keys_[static_cast<std::size_t>(to - 1)] = key;
      } else {
        std::rotate(keys_.begin() + to, keys_.begin() + from, keys_.begin() + from + 1);
        keys_[static_cast<std::size_t>(to)] = key;
      }
      endMoveRows();
    }
    renumbered = std::min({renumbered, from, to});
  }
  for (const std::uint32_t id : touched.changed) {
    const int row = Find(shownUnder_[id]);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  }
  if (renumbered < rowCount()) {
    emit dataChanged(index(renumbered, 0), index(rowCount() - 1, kBillCode));
  }
  return touched;
}

std::uint32_t BillModel::IdAt(int row) const {
  return row >= 0 && row < rowCount() ? keys_[static_cast<std::size_t>(row)].id : 0;
}

int BillModel::RowOf(std::uint32_t id) const {
  return id < shownUnder_.size() && shownUnder_[id].id != 0 ? Find(shownUnder_[id]) : -1;
}

int BillModel::NumberAt(int row) const {
  const std::uint32_t code = keys_[static_cast<std::size_t>(row)].code;
  const auto first = std::lower_bound(keys_.begin(), keys_.end(), Key{0, code, 0});
  return row - static_cast<int>(first - keys_.begin()) + 1;
}

std::optional<linelist::BillRow> BillModel::RowAt(int row, bool norm) const {
  if (row < 0 || row >= rowCount()) return std::nullopt;
  const linelist::Bill& bill = document_.Bill();
  const std::uint32_t id = keys_[static_cast<std::size_t>(row)].id;
  if (!bill.Fed(id)) return std::nullopt;
  return bill.Row({id, static_cast<std::uint32_t>(NumberAt(row))}, norm);
}

void BillModel::Count(std::uint32_t id, int sign) {
  const std::size_t lines = document_.Bill().FeatureLines(id);
  if (lines >= rowsWith_.size()) rowsWith_.resize(lines + 1);
  rowsWith_[lines] += sign;
}

std::size_t BillModel::FeatureLines() const {
  std::size_t lines = rowsWith_.size();
  while (lines > 0 && rowsWith_[lines - 1] == 0) --lines;
  return lines > 0 ? lines - 1 : 0;
}

int BillModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size());
}

int BillModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(linelist::kBillColumns);
}

QVariant BillModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    if (cached_ != index.row()) {
      row_ = RowAt(index.row(), false);
      cached_ = index.row();
    }
    if (!row_) return {};
    if (role == Qt::ToolTipRole) return QString("%1 行计入此项").arg(row_->lines);
    return Q(linelist::BillCells(*row_, static_cast<std::size_t>(index.row()) +
                                            1)[static_cast<std::size_t>(index.column())]);
  }
  if (role == Qt::TextAlignmentRole) {
    return index.column() == kBillQuantity ? QVariant::fromValue(Qt::AlignRight | Qt::AlignTop)
                                           : QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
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
      bill_(new BillModel(model->Document(), this)),
      norm_(new NormModel(this)),
      table_(new QTableView(this)),
      normTable_(new QTableView(this)),
      note_(nullptr),
      settings_(new QAction("清单设置…", this)) {
  setObjectName("BillPane");
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  auto* copy = new QPushButton("复制", body);
  copy->setObjectName("CopyBill");
  auto* edit = new QPushButton("设置…", body);
  edit->setObjectName("EditBillSettings");
  settings_->setObjectName("BillSettings");
  note_ = new QLabel(body);
  note_->setObjectName("BillNote");
  // Wrapped rather than widening the window past where it was left.
  note_->setWordWrap(true);
  bar->addWidget(copy);
  bar->addWidget(edit);
  bar->addWidget(note_, 1);
  bar->addStretch(1);
  layout->addLayout(bar);

  table_->setObjectName("BillTable");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(true);
  table_->verticalHeader()->hide();
  // A row as high as its numbered features (Fit), set as rows come: the
  // header measuring every row itself on each change costs a long bill
  // seconds.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
  connect(settings_, &QAction::triggered, this, Guarded([this] { EditSettings(); }, refuse));
  connect(edit, &QPushButton::clicked, settings_, &QAction::trigger);
  // A command tells its changes once, and the items it changed are shown
  // at once: a number never waits beside a row it no longer belongs to.
  // A line moved may put another item first among its code.
  connect(model_, &SheetModel::TotalsChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(model_, &SheetModel::PropertiesChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(model_, &QAbstractItemModel::rowsMoved, this, Guarded([this] { Refresh(); }, refuse));
  connect(this, &QDockWidget::visibilityChanged, this, [this, refuse](bool visible) {
    inFront_ = visible;
    RunGuarded([this] { Refresh(); }, refuse);
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Guarded([this] { ShowNorm(); }, refuse));
  Refresh();
}

void BillPane::Refresh() {
  const QString note = QString("分部分项工程量清单，%1；选中一项，右侧列出其定额工程量")
                           .arg(Measure(model_->Document().BillSettings()));
  if (note_->text() != note) note_->setText(note);
  // A pane behind another tab, or closed, waits to be shown: the bill is
  // made when first asked for, and its changes wait in the document.
  if (!inFront_) return;
  const int chosenRow = table_->currentIndex().row();
  const std::uint32_t chosen = bill_->IdAt(chosenRow);
  const BillModel::Touched touched = bill_->Show(model_->TakeBillChanges());
  Fit(touched);
  // The same item stays chosen; rows put in or taken out move it along.
  int row = table_->currentIndex().row();
  if (touched.all) {
    row = bill_->RowOf(chosen);
    if (row < 0) row = std::min(std::max(chosenRow, 0), bill_->rowCount() - 1);
  } else if (row < 0) {
    row = bill_->rowCount() > 0 ? 0 : -1;
  }
  if (row >= 0 &&
      (row != table_->currentIndex().row() || !table_->selectionModel()->isRowSelected(row, {}))) {
    table_->selectRow(row);
  }
  const std::uint32_t now = bill_->IdAt(table_->currentIndex().row());
  if (now != normOf_ || touched.all ||
      std::binary_search(touched.changed.begin(), touched.changed.end(), now)) {
    ShowNorm();
  }
}

int BillPane::HeightOf(int row) {
  const std::size_t lines = bill_->RowAt(row, false)->features.size();
  if (lines >= heights_.size()) heights_.resize(lines + 1, 0);
  if (heights_[lines] == 0) {
    int height = 0;
    for (int c = 0; c < bill_->columnCount(); ++c) {
      height = std::max(height, table_->sizeHintForIndex(bill_->index(row, c)).height());
    }
    heights_[lines] = height + (table_->showGrid() ? 1 : 0);
  }
  return heights_[lines];
}

void BillPane::Fit(const BillModel::Touched& touched) {
  if (touched.all) {
    heights_.clear();
    lines_ = 0;
    table_->resizeColumnsToContents();
  }
  QHeaderView* header = table_->verticalHeader();
  std::vector<std::pair<int, int>> sizes;  // row, height
  // A bill of a real list's length: each row as high as its features. A
  // longer one (a list of random sizes): every row as high as the row of
  // most feature lines, so that Qt's header keeps no height of its own for
  // any row, which would cost it every row's position, and a persistent
  // index for each, on every change.
  const bool sized = bill_->rowCount() <= kSizedRows;
  if (sized) {
    if (touched.all || !sized_) {
      for (int r = 0; r < bill_->rowCount(); ++r) sizes.emplace_back(r, HeightOf(r));
    } else {
      for (const std::uint32_t id : touched.added) {
        const int r = bill_->RowOf(id);
        sizes.emplace_back(r, HeightOf(r));
      }
    }
  } else {
    const std::size_t lines = bill_->FeatureLines();
    if (touched.all || sized_ || lines != lines_) {
      for (int r = 0; r < bill_->rowCount(); ++r) {
        if (bill_->RowAt(r, false)->features.size() != lines) continue;
        header->setDefaultSectionSize(HeightOf(r));
        lines_ = lines;
        break;
      }
      // Rows that had their own height take the one height.
      if (sized_) {
        for (int r = 0; r < bill_->rowCount(); ++r) {
          sizes.emplace_back(r, header->defaultSectionSize());
        }
      }
    }
  }
  sized_ = sized;
  std::erase_if(sizes,
                [&](const auto& size) { return header->sectionSize(size.first) == size.second; });
  if (!sizes.empty()) {
    // Sized while the table is not drawn, the rows' places are found once,
    // when it next is, rather than once a row.
    const bool drawn = table_->updatesEnabled();
    table_->setUpdatesEnabled(false);
    for (const auto& [r, height] : sizes) header->resizeSection(r, height);
    table_->setUpdatesEnabled(drawn);
  }
  if (touched.all) return;
  if (touched.added.size() + touched.changed.size() > 64) {
    table_->resizeColumnsToContents();
    return;
  }
  // Measured on the rows shown anew alone, row by row: a row put in on
  // every cell, one changed on its quantity; the last row has the widest
  // 序号. No edit measures every item.
  std::vector<int> widths(static_cast<std::size_t>(bill_->columnCount()));
  for (int c = 0; c < bill_->columnCount(); ++c) widths[c] = table_->columnWidth(c);
  const int grid = table_->showGrid() ? 1 : 0;
  const auto measure = [&](int row, int first, int last) {
    for (int c = first; c <= last; ++c) {
      widths[c] =
          std::max(widths[c], table_->sizeHintForIndex(bill_->index(row, c)).width() + grid);
    }
  };
  for (const std::uint32_t id : touched.added) measure(bill_->RowOf(id), 0, kBillQuantity);
  for (const std::uint32_t id : touched.changed) {
    measure(bill_->RowOf(id), kBillQuantity, kBillQuantity);
  }
  if (bill_->rowCount() > 0) measure(bill_->rowCount() - 1, 0, 0);
  for (int c = 0; c < bill_->columnCount(); ++c) {
    if (widths[c] != table_->columnWidth(c)) table_->setColumnWidth(c, widths[c]);
  }
}

void BillPane::ShowNorm() {
  const std::optional<linelist::BillRow> row = bill_->RowAt(table_->currentIndex().row());
  normOf_ = row ? row->id : 0;
  norm_->Show(row ? row->norm : std::vector<linelist::NormRow>{});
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

void BillPane::EditSettings() {
  const linelist::Document& document = model_->Document();
  std::array<std::string, linelist::kWorkProperties> texts;
  for (std::size_t k = 0; k < linelist::kWorkProperties; ++k) {
    texts[k] = document.PropertyText(linelist::kWorkProperty[k]);
  }
  BillSettingsDialog dialog(texts, document.DecimalSeparator(), this);
  if (Ask().RunDialog(dialog) != QDialog::Accepted) return;
  model_->SetWork(dialog.Texts());
}

}  // namespace tarvalin
