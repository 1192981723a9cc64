#include "takeoff/FrozenColumns.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "linelist/words/columns.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"

namespace tarvalin {

namespace {

int Sum(const std::vector<int>& columns, const QTableView* view) {
  int width = 0;
  for (int c : columns) width += view->columnWidth(c);
  return width;
}

}  // namespace

FrozenBand::FrozenBand(SheetView* sheet, const char* name) : QTableView(sheet), sheet_(sheet) {
  setObjectName(name);
  // The keys stay with the sheet; a band only shows, and edits what it shows.
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A drag past its edge would scroll the band alone.
  setAutoScroll(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->hide();
  setWordWrap(false);
  setAlternatingRowColors(sheet->alternatingRowColors());
  setSelectionMode(sheet->selectionMode());
  setEditTriggers(sheet->editTriggers());
  setStyleSheet("QTableView { border: none; }");
}

bool FrozenBand::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool editing = QTableView::edit(index, trigger, event);
  if (editing && state() == QAbstractItemView::EditingState) editing_ = index;
  return editing;
}

void FrozenBand::CommitEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  commitData(editor);
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FrozenBand::FollowSheet() {
  // The range first: a value the band's own range cannot hold yet would be
  // cut to it, a row behind the sheet.
  const QScrollBar* theirs = sheet_->verticalScrollBar();
  QScrollBar* own = verticalScrollBar();
  own->setRange(theirs->minimum(), theirs->maximum());
  own->setValue(theirs->value());
  // At the end of the list the sheet aligns its last row with the bottom, by
  // pixels: the band takes the offset itself.
  const int offset = sheet_->verticalHeader()->offset();
  if (verticalHeader()->offset() != offset) {
    verticalHeader()->setOffset(offset);
    viewport()->update();
  }
}

void FrozenBand::updateGeometries() {
  QTableView::updateGeometries();
  FollowSheet();
}

void FrozenBand::wheelEvent(QWheelEvent* event) {
  QCoreApplication::sendEvent(sheet_->viewport(), event);
}

void FrozenBand::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // An edit ended by a click elsewhere has its cell already: no key to follow.
  const bool byKeys = currentIndex() == editing_;
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  sheet_->setFocus();
  if (byKeys) sheet_->EditorClosed(hint);
}

FrozenColumns::FrozenColumns(SheetView* sheet, SheetModel* model)
    : QObject(sheet),
      sheet_(sheet),
      model_(model),
      left_(new FrozenBand(sheet, "FrozenLeft")),
      right_(new FrozenBand(sheet, "FrozenRight")) {
  for (FrozenBand* band : {left_, right_}) {
    band->setModel(model);
    band->setSelectionModel(sheet->selectionModel());
    band->setItemDelegate(MakeSheetDelegate(model, band));
    band->verticalHeader()->setDefaultSectionSize(sheet->verticalHeader()->defaultSectionSize());
    // One scroll for the three tables: the sheet's. Its range may change
    // after its value (a line added at the end), so both are followed.
    connect(sheet->verticalScrollBar(), &QScrollBar::valueChanged, band,
            [band] { band->FollowSheet(); });
    connect(sheet->verticalScrollBar(), &QScrollBar::rangeChanged, band,
            [band] { band->FollowSheet(); });
    // Rows as high as the sheet's, hidden where the sheet's are (a hidden
    // row is resized to nothing).
    connect(sheet->verticalHeader(), &QHeaderView::sectionResized, band,
            [band](int row, int, int height) {
              band->setRowHidden(row, height == 0);
              if (height > 0) band->setRowHeight(row, height);
              band->FollowSheet();
            });
    // A frozen column widened in its band is widened in the sheet.
    connect(band->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, band](int column, int, int width) {
              // Columns the band hides are resized to nothing: not the sheet's.
              if (BandOf(column) != band || band->isColumnHidden(column)) return;
              if (sheet_->columnWidth(column) != width) sheet_->setColumnWidth(column, width);
            });
  }
  // Any column widened moves the results where the whole table fits.
  connect(sheet->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int width) {
            if (FrozenBand* band = BandOf(column)) {
              if (band->columnWidth(column) != width) band->setColumnWidth(column, width);
            }
            Place();
          });
}

FrozenBand* FrozenColumns::BandOf(int column) const {
  if (std::find(leftColumns_.begin(), leftColumns_.end(), column) != leftColumns_.end()) {
    return left_;
  }
  if (std::find(rightColumns_.begin(), rightColumns_.end(), column) != rightColumns_.end()) {
    return right_;
  }
  return nullptr;
}

bool FrozenColumns::IsFrozen(int column) const {
  return BandOf(column) != nullptr;
}

FrozenColumns::~FrozenColumns() {
  delete left_;
  delete right_;
}

void FrozenColumns::Refresh() {
  leftColumns_.clear();
  rightColumns_.clear();
  const linelist::Document& doc = model_->Document();
  if (model_->KindColumn() >= 0) leftColumns_.push_back(model_->KindColumn());
  for (std::size_t c = 0; c < doc.ColumnCount(); ++c) {
    if (linelist::FreeColumnNamed(doc.Header()[c]) == "line") {
      leftColumns_.push_back(static_cast<int>(c));
      break;
    }
  }
  results_.clear();
  for (int c = model_->ResultColumn(0); c < model_->columnCount(); ++c) results_.push_back(c);
  rightColumns_ = results_;
  // The kind and line go first in the sheet too, under their band.
  QHeaderView* header = sheet_->horizontalHeader();
  for (std::size_t place = 0; place < leftColumns_.size(); ++place) {
    header->moveSection(header->visualIndex(leftColumns_[place]), static_cast<int>(place));
  }
  Show(left_, leftColumns_);
  Show(right_, rightColumns_);
  Place();
}

void FrozenColumns::Show(FrozenBand* band, const std::vector<int>& columns) {
  QHeaderView* header = band->horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c) {
    const bool shown = std::find(columns.begin(), columns.end(), c) != columns.end();
    band->setColumnHidden(c, !shown);
    if (shown) band->setColumnWidth(c, sheet_->columnWidth(c));
  }
  for (std::size_t place = 0; place < columns.size(); ++place) {
    header->moveSection(header->visualIndex(columns[place]), static_cast<int>(place));
  }
}

int FrozenColumns::LeftWidth() const {
  return left_->isVisible() ? left_->width() : 0;
}

int FrozenColumns::RightWidth() const {
  return right_->isVisible() ? right_->width() : 0;
}

void FrozenColumns::Place() {
  // Amid a reset the bands may not know the new columns yet: Refresh comes.
  for (const FrozenBand* band : {left_, right_}) {
    if (band->horizontalHeader()->count() != model_->columnCount()) return;
  }
  const QRect view = sheet_->viewport()->geometry();
  const int top = sheet_->horizontalHeader()->geometry().top();
  const int height = view.bottom() + 1 - top;
  const int leftWidth = Sum(leftColumns_, sheet_);
  // As many results, from the last, as leave room for the widest input
  // between the bands, so that each can be seen whole; those that do not fit
  // scroll with the inputs.
  int widestInput = sheet_->horizontalHeader()->defaultSectionSize();
  for (int c = 0; c < model_->ResultColumn(0); ++c) {
    if (!IsFrozen(c) && !sheet_->isColumnHidden(c)) {
      widestInput = std::max(widestInput, sheet_->columnWidth(c));
    }
  }
  const int room = view.width() - leftWidth - widestInput;
  std::size_t fit = 0;
  int rightWidth = 0;
  while (fit < results_.size() &&
         rightWidth + sheet_->columnWidth(results_[results_.size() - 1 - fit]) <= room) {
    rightWidth += sheet_->columnWidth(results_[results_.size() - 1 - fit]);
    ++fit;
  }
  const std::vector<int> frozen(results_.end() - static_cast<std::ptrdiff_t>(fit), results_.end());
  if (frozen != rightColumns_) {
    rightColumns_ = frozen;
    Show(right_, rightColumns_);
  }
  // At the right edge, or over the sheet's own results where the whole table
  // fits in the window: never a second copy of them beside the first.
  int rightLeft = view.right() + 1 - rightWidth;
  if (!frozen.empty()) {
    rightLeft = std::min(rightLeft, view.left() + sheet_->columnViewportPosition(frozen.front()));
  }
  left_->setGeometry(view.left(), top, leftWidth, height);
  right_->setGeometry(rightLeft, top, rightWidth, height);
  left_->setVisible(!leftColumns_.empty() && leftWidth < view.width());
  right_->setVisible(!rightColumns_.empty());
  for (FrozenBand* band : {left_, right_}) {
    band->horizontalHeader()->setFixedHeight(sheet_->horizontalHeader()->height());
    band->FollowSheet();
  }
}

bool FrozenColumns::Edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
                         QEvent* event) {
  FrozenBand* band = BandOf(index.column());
  return band != nullptr && band->isVisible() && band->EditHere(index, trigger, event);
}

void FrozenColumns::CommitEditor() {
  left_->CommitEditor();
  right_->CommitEditor();
}

}  // namespace tarvalin
