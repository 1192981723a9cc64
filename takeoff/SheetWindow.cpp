/*
 * Runs the window that edits one line list: property fields above a sheet, totals below it, and
 * summary and bill panes docked at the bottom. The list lives in the model's document; the widgets
 * hold only copies, refreshed when the model signals PropertiesChanged or TotalsChanged, while the
 * user's choices go back through the Take methods and the model's setters. Text still being typed
 * is not in the document yet, so code that needs the complete list has to call TakeTyping first
 * and stop when it returns false. AddLine brings in lines composed outside the sheet, and the
 * model's undo stack decides whether the window counts as modified.
 */
#include "takeoff/SheetWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <limits>

#include "linelist/document/sheet_rules.h"
#include "linelist/lines/page_line.h"
#include "linelist/words/fault.h"
#include "linelist/words/wording.h"
#include "quantities/quantities.h"
#include "takeoff/BillPane.h"
#include "takeoff/ColumnMapDialog.h"
#include "takeoff/DockShare.h"
#include "takeoff/FindDialog.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetNames.h"
#include "takeoff/SheetView.h"
#include "takeoff/SummaryPane.h"
#include "takeoff/TotalsTable.h"
#include "takeoff/UndoMacro.h"
#include "ui/Guard.h"
#include "ui/Locale.h"
#include "ui/Placement.h"
#include "ui/Questions.h"
#include "ui/Settings.h"
#include "ui/Text.h"

namespace tarvalin {

namespace {

// Milliseconds between ticks. The timer repeats, so Autosave is called about every 3 seconds
// whether or not anything was edited.
constexpr int kAutosaveMs = 3000;

}  // namespace

QString SheetWindow::Caption() {
  return sheet::kTitle;
}

void SheetWindow::Refuse(const QString& message) {
  Ask().Refuse(this, sheet::kTitle, message);
}

// The widgets made here without a parent get one when the layouts go into the central widget. The
// order of the body matters: the finder needs the view with its model set, the menus need the bill
// pane's action, and a list is adopted only at the end.
SheetWindow::SheetWindow(QWidget* parent)
    : QMainWindow(parent),
      model_(new SheetModel(this)),
      view_(new SheetView),
      finder_(nullptr),
      project_(new QLineEdit),
      edition_(new QComboBox),
      headFactor_(new QLineEdit),
      series_(new QComboBox),
      totals_(new TotalsTable),
      totalsNote_(new QLabel),
      autosaveWarning_(new QLabel(this)),
      autosave_(new QTimer(this)) {
  setObjectName("SheetWindow");
  // Closing must not destroy the window, because ShowSheet brings the same object back with its
  // list.
  setAttribute(Qt::WA_DeleteOnClose, false);
  view_->SetSheetModel(model_);
  finder_ = new FindDialog(model_, view_, this);

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  auto* projectLabel = new QLabel("项目名称:");
  projectLabel->setBuddy(project_);
  project_->setObjectName("ProjectName");
  // A name read from a file is given back whole (QLineEdit's default cuts it).
  project_->setMaxLength(std::numeric_limits<int>::max());
  project_->setPlaceholderText("计算书的标题");
  top->addWidget(projectLabel);
  top->addWidget(project_, 1);
  // The rule of the lines that leave 定额版本 or 封头系数 empty, kept in the file.
  auto* editionLabel = new QLabel(
      QString::fromUtf8(linelist::PropertyCaption(linelist::Property::DefaultEdition)) + ":");
  editionLabel->setBuddy(edition_);
  edition_->setObjectName("DefaultEdition");
  // The item texts come from EditionName, and TakeEdition and UpdateProperties match on that same
  // text, so a caption worded differently here would break both.
  for (const quantities::Edition e : {quantities::Edition::E2000, quantities::Edition::E2015}) {
    edition_->addItem(QString::fromUtf8(linelist::EditionName(e)));
  }
  edition_->setToolTip("定额版本一栏空白的行按此版本计算；随清单保存");
  auto* factorLabel = new QLabel(
      QString::fromUtf8(linelist::PropertyCaption(linelist::Property::DefaultHeadFactor)) + ":");
  factorLabel->setBuddy(headFactor_);
  headFactor_->setObjectName("DefaultHeadFactor");
  headFactor_->setMaxLength(std::numeric_limits<int>::max());
  headFactor_->setToolTip("封头系数一栏空白的设备按此系数计算；随清单保存。定额印为 1.5");
  // Room for about ten digits; longer text scrolls within the field.
  headFactor_->setMaximumWidth(headFactor_->fontMetrics().horizontalAdvance("0000000000"));
  top->addSpacing(12);
  top->addWidget(editionLabel);
  top->addWidget(edition_);
  top->addSpacing(12);
  top->addWidget(factorLabel);
  top->addWidget(headFactor_);
  auto* seriesLabel = new QLabel(
      QString::fromUtf8(linelist::PropertyCaption(linelist::Property::PipeSeries)) + ":");
  seriesLabel->setBuddy(series_);
  series_->setObjectName("PipeSeries");
  // The caption is what the user sees; the name is kept as item data, and both the handler below
  // and UpdateProperties go by that data, so captions can be reworded freely.
  for (const linelist::SeriesNaming& s : linelist::PipeSeriesNames()) {
    series_->addItem(Q(s.caption), Q(s.name));
  }
  series_->setToolTip(
      "直径写作 DN50 等公称直径时所取的外径：公制系列 DN50 = 57 mm（HG/T 20553 Ⅱ系列），"
      "ISO 系列 DN50 = 60.3 mm（HG/T 20553 Ⅰa系列、ISO 4200）；随清单保存");
  top->addSpacing(12);
  top->addWidget(seriesLabel);
  top->addWidget(series_);
  layout->addLayout(top);
  layout->addWidget(view_, 1);
  layout->addWidget(totals_);
  totalsNote_->setObjectName("TotalsNote");
  totalsNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(totalsNote_);
  autosaveWarning_->setObjectName("AutosaveWarning");
  autosaveWarning_->setStyleSheet("color: #b00000");
  autosaveWarning_->hide();  // in a status bar of its own once needed
  setCentralWidget(central);

  auto* summary = new SummaryPane(model_, this);
  addDockWidget(Qt::BottomDockWidgetArea, summary);
  // The bill beside the 汇总, a tab away.
  auto* bill = new BillPane(model_, this);
  addDockWidget(Qt::BottomDockWidgetArea, bill);
  tabifyDockWidget(summary, bill);
  summary->raise();
  // Groups and bill items in view however large the window; the lines keep
  // the rest.
  docks_ = new DockShare(this, {summary, bill}, sheet::kPlacementKey);
  // The bill pane owns its settings action, so the pane has to exist, and the action be filled in,
  // before the menus and the tool bar are built from this set.
  Actions actions = MakeActions();
  actions.billSettings = bill->SettingsAction();
  BuildMenus(actions);
  QMenu* view = menuBar()->addMenu("查看(&V)");
  view->addAction(summary->toggleViewAction());
  view->addAction(bill->toggleViewAction());
  BuildToolBar(actions);
  UpdateRecent(QString());
  connect(project_, &QLineEdit::editingFinished, this,
          Guard([this] { model_->SetProject(project_->text()); }));
  // The activated signal comes only from a user's choice, not from setCurrentText or
  // setCurrentIndex, so UpdateProperties can refresh the boxes without setting the document again.
  connect(edition_, &QComboBox::activated, this, Guard([this] { TakeEdition(); }));
  connect(series_, &QComboBox::activated, this, Guard([this] {
            const std::string chosen = series_->currentData().toString().toStdString();
            // Choosing the series already in force leaves the model and the column widths alone.
            if (chosen == linelist::PipeSeriesName(model_->Document().Defaults().series)) return;
            model_->SetPipeSeries(chosen);
            // The outer diameters shown in grey change length with the series.
            for (const linelist::Column c :
                 {linelist::Column::Diameter, linelist::Column::TracingDiameter}) {
              const int column = model_->Document().IndexOf(c);
              // A negative index means the list has no such column, which is allowed.
              if (column >= 0) view_->WidenToContents(column);
            }
          }));
  // Needs no Guard for a refused number: TakeHeadFactor catches the FaultError itself and shows
  // the message.
  connect(headFactor_, &QLineEdit::editingFinished, this, [this] { TakeHeadFactor(); });
  connect(model_, &SheetModel::PropertiesChanged, this, [this] { UpdateProperties(); });
  connect(model_, &SheetModel::TotalsChanged, this, [this] { UpdateTotals(); });
  connect(model_->UndoStack(), &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
  // Every push, undo or redo moves the index, so whatever was autosaved before no longer counts as
  // current.
  connect(model_->UndoStack(), &QUndoStack::indexChanged, this, [this] { autosaved_ = false; });
  connect(autosave_, &QTimer::timeout, this, [this] { Autosave(); });
  autosave_->setObjectName("AutosaveTimer");
  autosave_->start(kAutosaveMs);

  RestorePlacement(this, sheet::kPlacementKey, QSize(1000, 560));
  // Starts with an empty list that has no path. This stays last because the fields, panes and
  // connections that display a list must already be there.
  Adopt(linelist::Document(DecimalSeparator()), QString(), false);
}

SheetWindow::~SheetWindow() {
  // The children outlive this part of the window (QWidget deletes them later):
  // none of their signals may reach it any more.
  for (QObject* sender : {static_cast<QObject*>(project_), static_cast<QObject*>(edition_),
                          static_cast<QObject*>(series_), static_cast<QObject*>(headFactor_),
                          static_cast<QObject*>(model_), static_cast<QObject*>(model_->UndoStack()),
                          static_cast<QObject*>(autosave_)}) {
    // Also cuts the lambda connections, since each was made with this window as its context
    // object.
    sender->disconnect(this);
  }
}

// Moves the current line by an offset, such as -1 for up and 1 for down. A target outside the list
// does nothing: with 5 lines, row 4 moved by 1 would be row 5 and is ignored.
void SheetWindow::MoveCurrentLine(int by) {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) return;
  const int to = current.row() + by;
  if (to < 0 || to >= model_->rowCount()) return;
  model_->MoveLine(current.row(), to);
  // The current cell follows the line in the same column, so repeating the command carries the
  // same line further.
  view_->setCurrentIndex(model_->index(to, current.column()));
}

void SheetWindow::ShowSheet() {
  // Clears only the minimized bit, so a maximized window comes back maximized.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  // Someone typing the project name keeps the cursor there; otherwise the keyboard goes to the
  // sheet.
  if (!project_->hasFocus()) view_->setFocus();
}

// Appends a line given as name and text pairs, completed with the fields PageRuleFields derives
// from it and the list's defaults. Where two non-empty fields name the same column, the later one
// wins, so a derived field would replace the page's own.
void SheetWindow::AddLine(const std::vector<std::pair<std::string, std::string>>& pageFields) {
  std::vector<std::pair<std::string, std::string>> fields = pageFields;
  const linelist::Document& list = model_->Document();
  for (auto& field :
       linelist::PageRuleFields(pageFields, list.Defaults(), list.DecimalSeparator())) {
    fields.push_back(std::move(field));
  }
  // Taken before anything is inserted, so it is both the insertion point and, afterwards, the row
  // of the main line.
  const int row = model_->rowCount();
  // A traced pipe's tracing pipes are painted too: offered as lines of their own.
  std::vector<linelist::NamedFields> lines{fields};
  // Worked out from the completed fields, not from the page's alone. The question is asked only if
  // there are tracers, and any answer but the first adds just the main line.
  std::vector<linelist::NamedFields> tracers = linelist::TracerLines(fields);
  if (!tracers.empty() &&
      Ask().AskChoice(this, "加入清单",
                      QString("这条管道有伴热管（%1 根）。伴热管也要刷漆、计长度：是否同时把伴热管"
                              "作为单独的行加入清单（不保温，厚度 0）？")
                          .arg(tracers.size()),
                      {"同时加入伴热管", "只加入主管"}) == 0) {
    for (auto& tracer : tracers) lines.push_back(std::move(tracer));
  }
  {
    // Added columns and inserted lines become a single undo step. The question was asked earlier
    // so that no macro stays open while a dialog waits, and the block ends it before the window is
    // shown.
    UndoMacro macro(model_->UndoStack(), "加入清单");
    std::vector<std::vector<std::string>> rows;
    for (const linelist::NamedFields& named : lines) {
      std::vector<std::string> line(model_->Document().ColumnCount());
      for (const auto& [name, text] : named) {
        // An empty value must not create a column for itself.
        if (text.empty()) continue;
        const linelist::Document& doc = model_->Document();
        int column = doc.ColumnFor(name);
        if (column < 0) {
          column = model_->AddColumn(
              QString::fromStdString(linelist::HeaderIn(name, doc.FileLanguage())));
        }
        // AddColumn may just have made the document wider than this line. If the list had 8
        // columns and the new one is column 8, the line needs 9 cells before that cell is written.
        line.resize(model_->Document().ColumnCount());
        line[column] = text;
      }
      rows.push_back(std::move(line));
    }
    SheetModel::Lines added;
    for (auto& line : rows) {
      // A later line may have added columns after an earlier one was built. A main line of 9 cells
      // is padded to 10 if its tracer brought a tenth column.
      line.resize(model_->Document().ColumnCount());
      added.emplace_back(std::move(line));
    }
    model_->InsertLines(row, std::move(added), "加入清单");
  }
  ShowSheet();
  view_->setCurrentIndex(model_->index(row, 0));
  view_->scrollTo(model_->index(row, 0));
}

const linelist::Document& SheetWindow::Document() const {
  return model_->Document();
}

QString SheetWindow::ProjectName() const {
  return QString::fromStdString(model_->Document().Project());
}

// Undoing back to the stack's clean state makes the list unmodified again.
bool SheetWindow::IsModified() const {
  return !model_->UndoStack()->isClean();
}

void SheetWindow::UpdateTitle() {
  const QString name = path_.isEmpty() ? sheet::kUntitled : QFileInfo(path_).fileName();
  // Qt shows the [*] mark as an asterisk only while the window is modified, so the title must
  // contain it. Both arguments are filled in one pass, which keeps a file name containing %1
  // intact.
  setWindowTitle(QString("%1 - %2[*]").arg(sheet::kTitle, name));
  setWindowModified(IsModified());
}

// Hands over everything still being typed, starting with the open cell editor. The head factor
// comes last as the one entry whose refusal is reported here: false means it was refused and
// reset, while the other entries have already been taken.
bool SheetWindow::TakeTyping() {
  view_->CommitEditor();
  if (project_->text() != ProjectName()) model_->SetProject(project_->text());
  TakeEdition();
  return TakeHeadFactor();
}

void SheetWindow::TakeEdition() {
  const linelist::Document& doc = model_->Document();
  const std::string chosen = edition_->currentText().toStdString();
  if (chosen == linelist::EditionName(doc.Defaults().edition)) return;
  // SetDefaults takes both defaults together. The head factor passed is the stored one, so text
  // half typed in that field is left for TakeHeadFactor to judge.
  model_->SetDefaults(chosen, doc.PropertyText(linelist::Property::DefaultHeadFactor));
}

// Returns true if the field agrees with the document or its text was accepted, and false if it was
// refused, in which case the stored text is back in the field. Surrounding spaces are ignored, so
// " 1.5 " equals a stored "1.5".
bool SheetWindow::TakeHeadFactor() {
  const linelist::Document& doc = model_->Document();
  const std::string typed = headFactor_->text().trimmed().toStdString();
  const std::string& kept = doc.PropertyText(linelist::Property::DefaultHeadFactor);
  if (typed == kept) return true;
  try {
    model_->SetDefaults(doc.PropertyText(linelist::Property::DefaultEdition), typed);
    return true;
  } catch (const linelist::FaultError& e) {
    // Shown again first, so the field leaving focus to the message asks nothing.
    headFactor_->setText(QString::fromStdString(kept));
    Refuse(QString("默认封头系数须为正数：%1")
               .arg(QString::fromStdString(
                   linelist::Wording(e.fault(), linelist::Language::Chinese))));
  }
  return false;
}

void SheetWindow::UpdateProperties() {
  const QString project = ProjectName();
  // Setting the same text again would still move the cursor to the end, so the fields are written
  // only when they differ.
  if (project_->text() != project) project_->setText(project);
  const linelist::Document& doc = model_->Document();
  edition_->setCurrentText(QString::fromUtf8(linelist::EditionName(doc.Defaults().edition)));
  series_->setCurrentIndex(series_->findData(Q(linelist::PipeSeriesName(doc.Defaults().series))));
  const QString factor =
      QString::fromStdString(doc.PropertyText(linelist::Property::DefaultHeadFactor));
  if (headFactor_->text() != factor) headFactor_->setText(factor);
  // While the field is empty, the factor actually in force shows in grey, written with the list's
  // decimal separator.
  headFactor_->setPlaceholderText(QString::fromStdString(
      quantities::FormatNumber(doc.Defaults().headFactor, doc.DecimalSeparator())));
}

void SheetWindow::UpdateTotals() {
  const linelist::Document& doc = model_->Document();
  totals_->Show(doc);
  // Show has to run first, because the row count is that of the refreshed table. With no rows and
  // 2 faulty lines both messages appear, joined by a semicolon; with rows and no errors the note
  // stays empty and is hidden.
  QString note = totals_->rowCount() == 0 ? "尚无可计算的行" : QString();
  if (doc.ErrorCount() > 0) {
    note += QString("%1<span style='color:#c00000'>%2 行有错误，未计入合计</span>")
                .arg(note.isEmpty() ? "" : "；")
                .arg(doc.ErrorCount());
  }
  totalsNote_->setText(note);
  totalsNote_->setVisible(!note.isEmpty());
}

void SheetWindow::InsertEmptyLine(int row, const QString& what) {
  std::vector<std::string> line(model_->Document().ColumnCount());
  model_->InsertLines(row, {line}, what);
  // KindColumn may be negative, and the cursor then goes to the first column.
  view_->setCurrentIndex(model_->index(row, std::max(0, model_->KindColumn())));
}

}  // namespace tarvalin
