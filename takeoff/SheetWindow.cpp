#include "takeoff/SheetWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "linelist/csv_reader.h"
#include "linelist/line_rules.h"
#include "quantities/quantities.h"
#include "takeoff/ColumnMapDialog.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"
#include "takeoff/UndoMacro.h"
#include "ui/Guard.h"
#include "ui/Locale.h"
#include "ui/Questions.h"
#include "ui/Settings.h"

namespace tarvalin {

namespace {

constexpr int kAutosaveMs = 3000;
constexpr int kRecentCount = 8;
const char* const kRecentKey = "takeoff/recentFiles";
const QString kTitle = "工程量清单";
const QString kFilter = "工程量清单 (*.csv);;所有文件 (*)";

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// A handler's failure is told over the sheet, which stays as the handler left it.
template <typename Handler>
auto SheetWindow::Guard(Handler handler) {
  return Guarded(std::move(handler), [this](const QString& message) { Refuse(message); });
}

void SheetWindow::Refuse(const QString& message) {
  Ask().Refuse(this, kTitle, message);
}

SheetWindow::SheetWindow(QWidget* parent)
    : QMainWindow(parent),
      model_(new SheetModel(this)),
      view_(new SheetView),
      project_(new QLineEdit),
      edition_(new QComboBox),
      headFactor_(new QLineEdit),
      series_(new QComboBox),
      totals_(new QLabel),
      autosave_(new QTimer(this)) {
  setObjectName("SheetWindow");
  setAttribute(Qt::WA_DeleteOnClose, false);
  view_->SetSheetModel(model_);

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  auto* projectLabel = new QLabel("项目名称:");
  projectLabel->setBuddy(project_);
  project_->setObjectName("ProjectName");
  project_->setPlaceholderText("计算书的标题");
  top->addWidget(projectLabel);
  top->addWidget(project_, 1);
  // The rule of the lines that leave 定额版本 or 封头系数 empty, kept in the file.
  auto* editionLabel = new QLabel(
      QString::fromUtf8(linelist::PropertyCaption(linelist::Property::DefaultEdition)) + ":");
  editionLabel->setBuddy(edition_);
  edition_->setObjectName("DefaultEdition");
  edition_->addItems({"2000", "2015"});
  edition_->setToolTip("定额版本一栏空白的行按此版本计算；随清单保存");
  auto* factorLabel = new QLabel(
      QString::fromUtf8(linelist::PropertyCaption(linelist::Property::DefaultHeadFactor)) + ":");
  factorLabel->setBuddy(headFactor_);
  headFactor_->setObjectName("DefaultHeadFactor");
  headFactor_->setToolTip("封头系数一栏空白的设备按此系数计算；随清单保存。定额印为 1.5");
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
  for (const linelist::SeriesNaming& s : linelist::PipeSeriesNames()) {
    series_->addItem(Utf8(s.caption), Utf8(s.name));
  }
  series_->setToolTip(
      "直径写作 DN50 等公称直径时所取的外径：公制系列 DN50 = 57 mm（HG/T 20553 Ⅱ系列），"
      "ISO 系列 DN50 = 60.3 mm（HG/T 20553 Ⅰa系列、ISO 4200）；随清单保存");
  top->addSpacing(12);
  top->addWidget(seriesLabel);
  top->addWidget(series_);
  layout->addLayout(top);
  layout->addWidget(view_, 1);
  totals_->setObjectName("Totals");
  totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  totals_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(totals_);
  setCentralWidget(central);

  const Actions actions = MakeActions();
  BuildMenus(actions);
  BuildToolBar(actions);
  UpdateRecent(QString());
  connect(project_, &QLineEdit::editingFinished, this,
          Guard([this] { model_->SetProject(project_->text()); }));
  connect(edition_, &QComboBox::activated, this, Guard([this] { TakeEdition(); }));
  connect(series_, &QComboBox::activated, this, Guard([this] {
            const std::string chosen = series_->currentData().toString().toStdString();
            if (chosen == linelist::PipeSeriesName(model_->Document().Defaults().series)) return;
            model_->SetPipeSeries(chosen);
          }));
  connect(headFactor_, &QLineEdit::editingFinished, this, [this] { TakeHeadFactor(); });
  connect(model_, &SheetModel::SummaryChanged, this, [this] { UpdateSummary(); });
  connect(model_->UndoStack(), &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
  connect(model_->UndoStack(), &QUndoStack::indexChanged, this, [this] { autosaved_ = false; });
  connect(autosave_, &QTimer::timeout, this, [this] { Autosave(); });
  autosave_->start(kAutosaveMs);

  resize(1000, 560);
  Adopt(linelist::Document(DecimalSeparator()), QString(), false);
}

SheetWindow::~SheetWindow() {
  // The children outlive this part of the window (QWidget deletes them later):
  // none of their signals may reach it any more.
  for (QObject* sender : {static_cast<QObject*>(project_), static_cast<QObject*>(edition_),
                          static_cast<QObject*>(series_), static_cast<QObject*>(headFactor_),
                          static_cast<QObject*>(model_), static_cast<QObject*>(model_->UndoStack()),
                          static_cast<QObject*>(autosave_)}) {
    sender->disconnect(this);
  }
}

SheetWindow::Actions SheetWindow::MakeActions() {
  const auto make = [this](const QString& text, const QKeySequence& keys, const char* name,
                           auto handler) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    connect(action, &QAction::triggered, this, Guard(handler));
    return action;
  };
  Actions a;
  a.newFile = make("新建(&N)", QKeySequence::New, "NewAction", [this] { New(); });
  a.open = make("打开(&O)...", QKeySequence::Open, "OpenAction", [this] { Open(); });
  a.save = make("保存(&S)", QKeySequence::Save, "SaveAction", [this] { Save(); });
  // Qt's standard keys for 另存为 and 关闭 are missing on some desktops (on
  // Windows and KDE among them): the manual's keys are set on every one.
  a.saveAs =
      make("另存为(&A)...", QKeySequence("Ctrl+Shift+S"), "SaveAsAction", [this] { SaveAs(); });
  a.close = make("关闭(&C)", QKeySequence("Ctrl+W"), "CloseAction", [this] { close(); });

  QUndoStack* undo = model_->UndoStack();
  a.undo = undo->createUndoAction(this, "撤销");
  a.undo->setShortcut(QKeySequence::Undo);
  a.undo->setObjectName("UndoAction");
  a.redo = undo->createRedoAction(this, "重做");
  a.redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  a.redo->setObjectName("RedoAction");
  a.copy = make("复制(&C)", QKeySequence::Copy, "CopyAction", [this] { view_->Copy(); });
  a.paste = make("粘贴为新行(&P)", QKeySequence::Paste, "PasteAction", [this] { view_->Paste(); });

  a.addRow = make("添加行", QKeySequence("Ctrl+Return"), "AddRowAction",
                  [this] { InsertEmptyLine(model_->rowCount(), "添加行"); });
  a.insertRow = make("插入行", QKeySequence("Ctrl+I"), "InsertRowAction", [this] {
    const int row = view_->SelectedLines().first;
    InsertEmptyLine(row < 0 ? 0 : row);
  });
  a.duplicate = make("复制行", QKeySequence("Ctrl+D"), "DuplicateRowAction", [this] {
    const auto [row, count] = view_->SelectedLines();
    if (row >= 0) model_->DuplicateLines(row, count);
  });
  a.remove = make("删除行", QKeySequence("Ctrl+-"), "DeleteRowAction", [this] {
    const auto [row, count] = view_->SelectedLines();
    if (row >= 0) model_->RemoveLines(row, count);
  });
  a.up = make("上移", QKeySequence("Alt+Up"), "MoveUpAction", [this] { MoveCurrentLine(-1); });
  a.down =
      make("下移", QKeySequence("Alt+Down"), "MoveDownAction", [this] { MoveCurrentLine(+1); });
  return a;
}

void SheetWindow::BuildMenus(const Actions& a) {
  QMenu* file = menuBar()->addMenu("文件(&F)");
  file->addAction(a.newFile);
  file->addAction(a.open);
  recentMenu_ = file->addMenu("最近打开的文件(&R)");
  file->addAction(a.save);
  file->addAction(a.saveAs);
  file->addSeparator();
  commands_ = new SheetCommands(this, {[this]() -> const linelist::Document& { return Document(); },
                                       [this] { return path_; }, [this] { return TakeTyping(); }});
  file->addActions({commands_->exportWorkbook, commands_->exportPdf, commands_->print});
  file->addSeparator();
  file->addAction(a.close);

  QMenu* edit = menuBar()->addMenu("编辑(&E)");
  edit->addAction(a.undo);
  edit->addAction(a.redo);
  edit->addSeparator();
  edit->addAction(a.copy);
  edit->addAction(a.paste);
  edit->addSeparator();
  for (QAction* action : {a.addRow, a.insertRow, a.duplicate, a.remove}) edit->addAction(action);
  // Lists from older files or other tools may lack the columns a kind reads.
  QMenu* addColumn = edit->addMenu("添加列");
  addColumn->setObjectName("AddColumnMenu");
  connect(addColumn, &QMenu::aboutToShow, this,
          [this, addColumn] { FillAddColumnMenu(addColumn); });
  edit->addAction(a.up);
  edit->addAction(a.down);
}

void SheetWindow::BuildToolBar(const Actions& a) {
  QToolBar* bar = addToolBar("清单");
  bar->setObjectName("SheetToolBar");
  bar->setMovable(false);
  for (QAction* action : {a.newFile, a.open, a.save}) bar->addAction(action);
  bar->addSeparator();
  for (QAction* action : {a.undo, a.redo}) bar->addAction(action);
  bar->addSeparator();
  for (QAction* action : {a.addRow, a.insertRow, a.duplicate, a.remove, a.up, a.down}) {
    bar->addAction(action);
  }
}

void SheetWindow::FillAddColumnMenu(QMenu* menu) {
  menu->clear();
  for (std::string_view name : linelist::MissingColumns(model_->Document())) {
    const QString file = Utf8(name);
    QAction* action = menu->addAction(QString::fromStdString(linelist::SheetCaption(name)));
    connect(
        action, &QAction::triggered, this, Guard([this, file] {
          const int added = model_->AddColumn(file);
          view_->setCurrentIndex(model_->index(std::max(0, view_->currentIndex().row()), added));
        }));
  }
  if (menu->isEmpty()) menu->addAction("（各列均已在清单中）")->setEnabled(false);
}

void SheetWindow::MoveCurrentLine(int by) {
  const QModelIndex current = view_->currentIndex();
  if (!current.isValid()) return;
  const int to = current.row() + by;
  if (to < 0 || to >= model_->rowCount()) return;
  model_->MoveLine(current.row(), to);
  view_->setCurrentIndex(model_->index(to, current.column()));
}

void SheetWindow::ShowSheet() {
  show();
  raise();
  activateWindow();
  if (!project_->hasFocus()) view_->setFocus();
}

void SheetWindow::AddLine(const std::vector<std::pair<std::string, std::string>>& pageFields) {
  std::vector<std::pair<std::string, std::string>> fields = pageFields;
  const linelist::Document& list = model_->Document();
  for (auto& field :
       linelist::PageRuleFields(pageFields, list.Defaults(), list.DecimalSeparator())) {
    fields.push_back(std::move(field));
  }
  int row = 0;
  {
    UndoMacro macro(model_->UndoStack(), "加入清单");
    std::vector<std::string> line(model_->Document().ColumnCount());
    for (const auto& [name, text] : fields) {
      if (text.empty()) continue;
      const linelist::Document& doc = model_->Document();
      const auto known = linelist::ColumnNamed(name);
      int column = known ? doc.IndexOf(*known) : -1;
      for (std::size_t i = 0; i < doc.ColumnCount() && column < 0; ++i) {
        if (doc.Header()[i] == name) column = static_cast<int>(i);
      }
      if (column < 0) column = model_->AddColumn(QString::fromStdString(name));
      line.resize(model_->Document().ColumnCount());
      line[column] = text;
    }
    row = model_->rowCount();
    model_->InsertLines(row, {line}, "加入清单");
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

bool SheetWindow::IsModified() const {
  return !model_->UndoStack()->isClean();
}

void SheetWindow::Adopt(linelist::Document document, const QString& path, bool modified) {
  model_->Reset(std::move(document));
  path_ = path;
  mapped_ = false;
  if (modified) {
    // A restored sheet has changes its file lacks: one step that undo cannot
    // take back keeps it marked as modified until saved.
    model_->UndoStack()->resetClean();
  } else {
    model_->UndoStack()->setClean();
  }
  autosaved_ = !modified;
  UpdateTitle();
  UpdateSummary();
}

void SheetWindow::New() {
  if (!MayClose()) return;
  Adopt(linelist::Document(DecimalSeparator()), QString(), false);
}

void SheetWindow::Open() {
  if (!MayClose()) return;
  const QString folder = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
  const QString path = Ask().AskOpenPath(this, "打开工程量清单", folder, kFilter);
  if (!path.isEmpty()) OpenFile(path);
}

bool SheetWindow::OpenFile(const QString& path) {
  try {
    linelist::Document document =
        linelist::Document::Read(QFile::encodeName(path).toStdString(), DecimalSeparator());
    recovery_.Remove();
    Adopt(std::move(document), QFileInfo(path).absoluteFilePath(), false);
    UpdateRecent(path_);
    return true;
  } catch (const linelist::HeaderError&) {
    return OpenMapped(path);
  } catch (const linelist::CsvError& e) {
    // One substitution: a file named "%2.csv" must not take the line number.
    Refuse(QString("无法打开“%1”：第 %2 行：%3")
               .arg(QFileInfo(path).fileName(), QString::number(e.line),
                    QString::fromStdString(e.what())));
  } catch (const std::exception& e) {
    Refuse(QString("无法打开“%1”：%2")
               .arg(QFileInfo(path).fileName(), QString::fromStdString(e.what())));
  }
  return false;
}

bool SheetWindow::OpenMapped(const QString& path) {
  try {
    const std::optional<linelist::ColumnMapping> mapping = AskColumnMapping(this, path);
    if (!mapping) return false;
    linelist::Document document = linelist::Document::Read(QFile::encodeName(path).toStdString(),
                                                           DecimalSeparator(), &*mapping);
    recovery_.Remove();
    Adopt(std::move(document), QFileInfo(path).absoluteFilePath(), false);
    mapped_ = true;
    UpdateRecent(path_);
    return true;
  } catch (const linelist::CsvError& e) {
    // One substitution: a file named "%2.csv" must not take the line number.
    Refuse(QString("无法打开“%1”：第 %2 行：%3")
               .arg(QFileInfo(path).fileName(), QString::number(e.line),
                    QString::fromStdString(e.what())));
  } catch (const std::exception& e) {
    Refuse(QString("无法打开“%1”：%2")
               .arg(QFileInfo(path).fileName(), QString::fromStdString(e.what())));
  }
  return false;
}

bool SheetWindow::WriteTo(const QString& path) {
  const std::string text = model_->Document().CsvText();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    Refuse(QString("无法保存“%1”：%2").arg(path, file.errorString()));
    return false;
  }
  path_ = QFileInfo(path).absoluteFilePath();
  mapped_ = false;
  model_->UndoStack()->setClean();
  recovery_.Remove();
  autosaved_ = true;
  UpdateRecent(path_);
  UpdateTitle();
  return true;
}

bool SheetWindow::Save() {
  if (!TakeTyping()) return false;
  return path_.isEmpty() || mapped_ ? SaveAs() : WriteTo(path_);
}

bool SheetWindow::SaveAs() {
  if (!TakeTyping()) return false;
  QString suggested = path_;
  if (mapped_) {
    const QFileInfo file(path_);
    suggested = file.dir().filePath(file.completeBaseName() + "-工程量清单.csv");
  } else if (suggested.isEmpty()) {
    suggested = ProjectName().isEmpty() ? "工程量清单.csv" : ProjectName() + ".csv";
  }
  QString path = Ask().AskSavePath(this, "保存工程量清单", suggested, kFilter);
  if (!path.isEmpty() && !path.contains('.')) path += ".csv";
  return !path.isEmpty() && WriteTo(path);
}

void SheetWindow::DropChanges() {
  QUndoStack* undo = model_->UndoStack();
  recovery_.Remove();
  if (undo->cleanIndex() >= 0) {
    undo->setIndex(undo->cleanIndex());
  } else if (path_.isEmpty() || !OpenFile(path_)) {
    Adopt(linelist::Document(DecimalSeparator()), QString(), false);
  }
  autosaved_ = true;
}

bool SheetWindow::MayClose() {
  if (!TakeTyping()) return false;
  if (!IsModified()) return true;
  const QString name = path_.isEmpty() ? "未命名清单" : QFileInfo(path_).fileName();
  const QString question = QString("“%1”已修改。\n是否保存修改？").arg(name);
  switch (Ask().AskUnsaved(isVisible() ? this : nullptr, kTitle, question)) {
    case Questions::Unsaved::Save:
      return Save();
    case Questions::Unsaved::Discard:
      DropChanges();
      return true;
    case Questions::Unsaved::Cancel:
      return false;
  }
  return false;
}

bool SheetWindow::OfferRecovery() {
  const std::vector<Recovery::Left> left = Recovery::LeftBehind();
  if (left.empty()) return false;
  const Recovery::Left& newest = left.front();
  const QString origin = newest.origin.isEmpty() ? "未命名清单" : newest.origin;
  const QString question = QString("找到上次未保存的工程量清单（%1，自动保存于 %2）。\n是否恢复？")
                               .arg(origin, newest.when.toString("yyyy-MM-dd HH:mm:ss"));
  bool restored = false;
  if (Ask().AskRestore(nullptr, kTitle, question)) {
    try {
      linelist::Document document = linelist::Document::Read(
          QFile::encodeName(newest.csvPath).toStdString(), DecimalSeparator());
      Adopt(std::move(document), newest.origin, true);
      restored = true;
      ShowSheet();
    } catch (const std::exception& e) {
      Ask().Refuse(nullptr, kTitle, QString("无法恢复：%1").arg(QString::fromStdString(e.what())));
    }
  }
  for (const Recovery::Left& l : left) Recovery::Forget(l);
  // The restored sheet is now this program's own copy to keep safe.
  if (restored) Autosave();
  return restored;
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  if (MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void SheetWindow::Autosave() {
  if (autosaved_) return;
  if (!IsModified()) {
    recovery_.Remove();
  } else if (!recovery_.Write(model_->Document().CsvText(), mapped_ ? QString() : path_)) {
    statusBar()->showMessage("无法写入自动保存的副本", 5000);
    return;
  }
  autosaved_ = true;
}

void SheetWindow::UpdateTitle() {
  const QString name = path_.isEmpty() ? "未命名清单" : QFileInfo(path_).fileName();
  setWindowTitle(QString("工程量清单 - %1[*]").arg(name));
  setWindowModified(IsModified());
}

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
  model_->SetDefaults(chosen, doc.PropertyText(linelist::Property::DefaultHeadFactor));
}

bool SheetWindow::TakeHeadFactor() {
  const linelist::Document& doc = model_->Document();
  const std::string typed = headFactor_->text().trimmed().toStdString();
  const std::string& kept = doc.PropertyText(linelist::Property::DefaultHeadFactor);
  if (typed == kept) return true;
  try {
    model_->SetDefaults(doc.PropertyText(linelist::Property::DefaultEdition), typed);
    return true;
  } catch (const std::exception& e) {
    // Shown again first, so the field leaving focus to the message asks nothing.
    headFactor_->setText(QString::fromStdString(kept));
    Refuse(QString("默认封头系数须为正数：%1").arg(QString::fromStdString(e.what())));
  }
  return false;
}

void SheetWindow::UpdateSummary() {
  const QString project = ProjectName();
  if (project_->text() != project) project_->setText(project);
  const linelist::Document& doc = model_->Document();
  edition_->setCurrentText(QString::fromUtf8(linelist::EditionName(doc.Defaults().edition)));
  series_->setCurrentIndex(
      series_->findData(Utf8(linelist::PipeSeriesName(doc.Defaults().series))));
  const QString factor =
      QString::fromStdString(doc.PropertyText(linelist::Property::DefaultHeadFactor));
  if (headFactor_->text() != factor) headFactor_->setText(factor);
  headFactor_->setPlaceholderText(QString::fromStdString(
      quantities::FormatNumber(doc.Defaults().headFactor, doc.DecimalSeparator())));
  QStringList parts;
  for (const linelist::KindTotals& t : doc.Totals()) {
    parts << QString(
                 "<b>%1合计</b> %2 行：防腐面积 <b>%3</b> m2，绝热层外表面积 <b>%4</b> "
                 "m2，绝热层体积 <b>%5</b> m3")
                 .arg(Utf8(linelist::KindCaption(t.kind)), QString::number(t.lines),
                      QString::fromStdString(t.shown[0]), QString::fromStdString(t.shown[1]),
                      QString::fromStdString(t.shown[2]));
  }
  if (parts.isEmpty()) parts << "尚无可计算的行";
  if (doc.ErrorCount() > 0) {
    parts << QString("<span style='color:#c00000'>%1 行有错误，未计入合计</span>")
                 .arg(doc.ErrorCount());
  }
  totals_->setText(parts.join("<br>"));
}

void SheetWindow::UpdateRecent(const QString& added) {
  QSettings settings = tarvalin::UserSettings();
  QStringList recent = settings.value(kRecentKey).toStringList();
  if (!added.isEmpty()) {
    recent.removeAll(added);
    recent.prepend(added);
    while (recent.size() > kRecentCount) recent.removeLast();
    settings.setValue(kRecentKey, recent);
  }
  recentMenu_->clear();
  for (const QString& path : recent) {
    QAction* action = recentMenu_->addAction(QFileInfo(path).fileName());
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, Guard([this, path] {
              if (MayClose()) OpenFile(path);
            }));
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

void SheetWindow::InsertEmptyLine(int row, const QString& what) {
  std::vector<std::string> line(model_->Document().ColumnCount());
  model_->InsertLines(row, {line}, what);
  view_->setCurrentIndex(model_->index(row, std::max(0, model_->KindColumn())));
}

}  // namespace tarvalin
