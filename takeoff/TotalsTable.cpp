#include "takeoff/TotalsTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/document/sheet_rules.h"
#include "linelist/document/tsv.h"
#include "linelist/lines/compute.h"
#include "ui/QuickCells.h"
#include "ui/Text.h"

namespace tarvalin {

namespace {

// The totals add up the area and volume results, in the result columns' order.
constexpr std::size_t kFirstSummed = 3;

QTableWidgetItem* Cell(const QString& text, bool figure) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if (figure) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

TotalsTable::TotalsTable(QWidget* parent) : QTableWidget(parent) {
  setObjectName("Totals");
  QStringList captions{"合计", "行数"};
  for (std::size_t i = 0; i < 3; ++i)
    captions << Q(linelist::kResultColumns[kFirstSummed + i].caption);
  setColumnCount(static_cast<int>(captions.size()));
  setHorizontalHeaderLabels(captions);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setToolTip("选中一格按 Ctrl+C（或右键“复制”）复制其中的数字");
  // Drawn again whole on every edit.
  setItemDelegate(new QuickCells(this));
}

void TotalsTable::Show(const linelist::Document& document) {
  const std::vector<linelist::KindTotals> totals = document.Totals();
  const int rows = static_cast<int>(totals.size());
  setRowCount(rows);
  // Each edit tells the totals: a cell is made once and its text set when it
  // changes. A cell set aloud has the header measure its column again, so
  // they are set unheard and the columns measured and drawn once.
  bool changed = false;
  {
    const QSignalBlocker quiet(model());
    const auto put = [this, &changed](int row, int column, const QString& text, bool figure) {
      QTableWidgetItem* cell = item(row, column);
      if (cell == nullptr) {
        setItem(row, column, Cell(text, figure));
      } else if (cell->text() != text) {
        cell->setText(text);
      } else {
        return;
      }
      changed = true;
    };
    for (int row = 0; row < rows; ++row) {
      const linelist::KindTotals& t = totals[static_cast<std::size_t>(row)];
      put(row, 0, Q(linelist::KindCaption(t.kind)) + "合计", false);
      put(row, 1, QString::number(t.lines), true);
      for (int i = 0; i < 3; ++i) put(row, 2 + i, Q(t.shown[static_cast<std::size_t>(i)]), true);
    }
  }
  if (changed) {
    horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    viewport()->update();
  }
  setVisible(rows > 0);
  FitHeight();
}

void TotalsTable::FitHeight() {
  // As tall as its lines, with room for the scroll bar a narrow window needs.
  const QScrollBar* bar = horizontalScrollBar();
  setFixedHeight(horizontalHeader()->sizeHint().height() +
                 rowCount() * verticalHeader()->defaultSectionSize() + 2 * frameWidth() +
                 (bar->maximum() > 0 ? bar->sizeHint().height() : 0));
}

void TotalsTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitHeight();
}

QString TotalsTable::SelectedText() const {
  std::map<int, std::map<int, std::string>> cells;
  std::set<int> columns;
  for (const QModelIndex& i : selectedIndexes()) {
    cells[i.row()][i.column()] = i.data().toString().toStdString();
    columns.insert(i.column());
  }
  if (cells.empty()) return {};
  std::vector<std::vector<std::string>> records;
  for (const auto& [row, line] : cells) {
    std::vector<std::string>& record = records.emplace_back();
    for (int c : columns) record.push_back(line.count(c) ? line.at(c) : std::string());
  }
  std::string text = linelist::FormatTsv(records);
  // One figure is its text alone, to go into any field.
  if (records.size() == 1 && records[0].size() == 1) text.pop_back();
  return QString::fromStdString(text);
}

void TotalsTable::Copy() {
  const QString text = SelectedText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

}  // namespace tarvalin
