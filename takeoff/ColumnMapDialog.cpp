#include "takeoff/ColumnMapDialog.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "linelist/document/sheet_rules.h"
#include "linelist/words/columns.h"
#include "ui/Questions.h"
#include "ui/Settings.h"
#include "ui/Text.h"

namespace tarvalin {

namespace {

constexpr std::size_t kPreviewLines = 5;

// The columns a list cannot do without, and whether one is chosen once.
QString RequiredProblem(const std::vector<std::string>& targets, bool kindGiven) {
  using linelist::Column;
  for (Column required : {Column::Kind, Column::Diameter, Column::Thickness}) {
    const auto count = std::count_if(targets.begin(), targets.end(), [&](const std::string& t) {
      return !t.empty() && linelist::ColumnNamed(t) == required;
    });
    const QString caption = Q(linelist::SheetCaption(linelist::ColumnName(required)));
    if (count > 1) return QString("“%1”只能指定给一列").arg(caption);
    if (count == 0 && !(required == Column::Kind && kindGiven)) {
      return required == Column::Kind ? QString("请指定“类型”列，或为各行选定类型")
                                      : QString("请指定“%1”列").arg(caption);
    }
  }
  return {};
}

// Settings are kept per header: the same spreadsheet's exports open alike.
QString SettingsGroup(const std::vector<std::string>& header) {
  QByteArray joined;
  for (const std::string& cell : header) joined += QByteArray::fromStdString(cell) + '\n';
  return "takeoff/columnMaps/" +
         QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex());
}

}  // namespace

ColumnMapDialog::ColumnMapDialog(const QString& fileName,
                                 const std::vector<std::vector<std::string>>& preview,
                                 const std::vector<std::string>& targets, const std::string& kind,
                                 QWidget* parent)
    : QDialog(parent),
      choices_(linelist::MapTargets()),
      kind_(new QComboBox),
      problem_(new QLabel) {
  setObjectName("ColumnMapDialog");
  setWindowTitle("指定各列的含义");
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QString("“%1”不是本程序的工程量清单。请在每列上方选定它是什么；不用的列选“忽略”。\n"
              "原文件不会改动，整理好的清单保存时另存为新文件。")
          .arg(fileName));
  intro->setWordWrap(true);
  layout->addWidget(intro);

  const std::vector<std::string> header = preview.empty() ? std::vector<std::string>() : preview[0];
  auto* table =
      new QTableWidget(static_cast<int>(preview.size()) + 1, static_cast<int>(header.size()));
  table->setObjectName("ColumnPreview");
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (std::size_t c = 0; c < header.size(); ++c) {
    auto* box = new QComboBox;
    box->setObjectName(QString("ColumnTarget%1").arg(c));
    box->addItem("忽略", QString());
    for (const linelist::MapTarget& t : choices_) box->addItem(Q(t.caption), Q(t.name));
    const int chosen = box->findData(c < targets.size() ? Q(targets[c]) : QString());
    box->setCurrentIndex(std::max(0, chosen));
    connect(box, &QComboBox::currentIndexChanged, this, [this] { problem_->setText(Problem()); });
    columns_.push_back(box);
    table->setCellWidget(0, static_cast<int>(c), box);
    for (std::size_t r = 0; r < preview.size(); ++r) {
      const std::string text = c < preview[r].size() ? preview[r][c] : std::string();
      auto* item = new QTableWidgetItem(Q(text));
      if (r == 0) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      table->setItem(static_cast<int>(r) + 1, static_cast<int>(c), item);
    }
  }
  table->resizeColumnsToContents();
  int width = 0;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const int column = static_cast<int>(c);
    table->setColumnWidth(column,
                          std::max(table->columnWidth(column), columns_[c]->sizeHint().width()));
    width += table->columnWidth(column);
  }
  layout->addWidget(table, 1);

  auto* kindRow = new QHBoxLayout;
  auto* kindLabel = new QLabel("未填类型的行按:");
  kindLabel->setBuddy(kind_);
  kind_->setObjectName("KindForAll");
  kind_->addItem("（不填）", QString());
  for (const linelist::KindNaming& k : linelist::Kinds())
    kind_->addItem(Q(k.caption), Q(k.caption));
  kind_->setCurrentIndex(std::max(0, kind_->findData(Q(kind))));
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { problem_->setText(Problem()); });
  kindRow->addWidget(kindLabel);
  kindRow->addWidget(kind_);
  kindRow->addStretch(1);
  layout->addLayout(kindRow);

  problem_->setObjectName("MappingProblem");
  problem_->setStyleSheet("color: #c00000");
  problem_->setText(Problem());
  layout->addWidget(problem_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText("打开");
  buttons->button(QDialogButtonBox::Cancel)->setText("取消");
  connect(buttons, &QDialogButtonBox::accepted, this, &ColumnMapDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Wide enough for a few columns side by side; a wider file scrolls.
  resize(std::clamp(width + 60, 480, 1000), 420);
}

std::vector<std::string> ColumnMapDialog::Targets() const {
  std::vector<std::string> targets;
  for (const QComboBox* box : columns_)
    targets.push_back(box->currentData().toString().toStdString());
  return targets;
}

std::string ColumnMapDialog::Kind() const {
  return kind_->currentData().toString().toStdString();
}

QString ColumnMapDialog::Problem() const {
  const std::vector<std::string> targets = Targets();
  if (const QString problem = RequiredProblem(targets, !Kind().empty()); !problem.isEmpty()) {
    return problem;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const auto known = linelist::ColumnNamed(targets[i]);
    for (std::size_t j = 0; j < i && known; ++j) {
      if (linelist::ColumnNamed(targets[j]) == known) {
        return QString("“%1”只能指定给一列").arg(Q(linelist::SheetCaption(targets[i])));
      }
    }
  }
  return {};
}

void ColumnMapDialog::accept() {
  const QString problem = Problem();
  problem_->setText(problem);
  if (problem.isEmpty()) QDialog::accept();
}

std::optional<linelist::ColumnMapping> AskColumnMapping(QWidget* parent, const QString& path) {
  const std::vector<std::vector<std::string>> preview =
      linelist::PreviewLines(QFile::encodeName(path).toStdString(), kPreviewLines);
  if (preview.empty()) return std::nullopt;
  const std::vector<std::string>& header = preview[0];
  Settings settings = UserSettings();
  settings.beginGroup(SettingsGroup(header));
  std::vector<std::string> targets;
  std::string kind;
  if (settings.contains("targets")) {
    for (const QString& t : settings.value("targets").toStringList())
      targets.push_back(t.toStdString());
    kind = settings.value("kind").toString().toStdString();
  } else {
    for (const std::string& cell : header) targets.push_back(linelist::GuessTarget(cell));
    const bool kindColumn = std::any_of(targets.begin(), targets.end(), [](const std::string& t) {
      return linelist::ColumnNamed(t) == linelist::Column::Kind;
    });
    if (!kindColumn) kind = linelist::KindCaption(linelist::Kind::Pipe);
  }
  ColumnMapDialog dialog(QFileInfo(path).fileName(), preview, targets, kind, parent);
  if (Ask().RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
  QStringList chosen;
  for (const std::string& t : dialog.Targets()) chosen << Q(t);
  settings.setValue("targets", chosen);
  settings.setValue("kind", Q(dialog.Kind()));
  return linelist::ColumnMapping{linelist::MappedHeader(header, dialog.Targets()), dialog.Kind()};
}

}  // namespace tarvalin
