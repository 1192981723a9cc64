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
#include <QTimer>
#include <QVBoxLayout>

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

// Where the quantities stand: 工程量 in the bill, the third in the norm.
constexpr int kBillQuantity = 5;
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
      normTable_(new QTableView(this)),
      note_(nullptr),
      settings_(new QAction("清单设置…", this)),
      refresh_(new QTimer(this)) {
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
  connect(settings_, &QAction::triggered, this, Guarded([this] { EditSettings(); }, refuse));
  connect(edit, &QPushButton::clicked, settings_, &QAction::trigger);
  // Lines change in bursts (a command, its recomputed lines): the bill is
  // made once after them, and only while its tab is in front.
  refresh_->setSingleShot(true);
  refresh_->setInterval(0);
  connect(refresh_, &QTimer::timeout, this, Guarded([this] { Refresh(); }, refuse));
  connect(model_, &SheetModel::TotalsChanged, this, [this] { Later(); });
  // A change of the list's settings is rare, and shown at once.
  connect(model_, &SheetModel::PropertiesChanged, this, Guarded([this] { Refresh(); }, refuse));
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    inFront_ = visible;
    Later();
  });
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Guarded([this] { ShowNorm(); }, refuse));
  Refresh();
}

void BillPane::Later() {
  if (inFront_) refresh_->start();
}

void BillPane::Refresh() {
  note_->setText(QString("分部分项工程量清单，%1；选中一项，右侧列出其定额工程量")
                     .arg(Measure(model_->Document().BillSettings())));
  // A pane behind another tab, or closed, waits to be shown: the bill is
  // made when first asked for.
  if (!inFront_) return;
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
