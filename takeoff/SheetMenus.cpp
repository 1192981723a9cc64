#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>
#include <algorithm>

#include "linelist/document/sheet_rules.h"
#include "takeoff/CoverDialog.h"
#include "takeoff/FindDialog.h"
#include "takeoff/SheetCommands.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"
#include "takeoff/TotalsTable.h"

// The sheet's commands, its menus, tool bar and the table's own menu.
namespace tarvalin {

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
  a.cut = make("剪切(&T)", QKeySequence::Cut, "CutAction", [this] { view_->Cut(); });
  // The totals copy their figures when they have the keys.
  a.copy = make("复制(&C)", QKeySequence::Copy, "CopyAction", [this] {
    if (totals_->hasFocus()) {
      totals_->Copy();
    } else {
      view_->Copy();
    }
  });
  a.paste = make("粘贴(&P)", QKeySequence::Paste, "PasteAction", [this] { view_->Paste(); });
  a.pasteLines = make("粘贴为新行(&L)", QKeySequence("Ctrl+Shift+V"), "PasteLinesAction",
                      [this] { view_->PasteAsLines(); });
  // Ctrl+D fills down, as in the spreadsheets estimators use.
  a.fillDown =
      make("向下填充", QKeySequence("Ctrl+D"), "FillDownAction", [this] { view_->FillDown(); });

  a.find = make("查找(&F)...", QKeySequence("Ctrl+F"), "FindAction", [this] { finder_->Open(); });
  a.replace =
      make("替换(&H)...", QKeySequence("Ctrl+H"), "ReplaceAction", [this] { finder_->Open(); });
  const auto sortCurrent = [this](bool descending) {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) model_->SortLines(current.column(), descending);
  };
  a.sortUp = make("按当前列升序排序(&A)", {}, "SortAscendingAction",
                  [sortCurrent] { sortCurrent(false); });
  a.sortDown = make("按当前列降序排序(&D)", {}, "SortDescendingAction",
                    [sortCurrent] { sortCurrent(true); });

  a.addRow = make("添加行", QKeySequence("Ctrl+Return"), "AddRowAction",
                  [this] { InsertEmptyLine(model_->rowCount(), "添加行"); });
  a.insertRow = make("插入行", QKeySequence("Ctrl+I"), "InsertRowAction", [this] {
    const int row = view_->SelectedLines().first;
    InsertEmptyLine(row < 0 ? 0 : row);
  });
  a.duplicate = make("复制行", QKeySequence("Ctrl+Shift+D"), "DuplicateRowAction", [this] {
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
  file->addActions({commands_->exportWorkbook, commands_->exportPdf, commands_->pageSetup,
                    commands_->preview, commands_->print});
  file->addSeparator();
  file->addAction(a.close);

  QMenu* edit = menuBar()->addMenu("编辑(&E)");
  edit->addAction(a.undo);
  edit->addAction(a.redo);
  edit->addSeparator();
  for (QAction* action : {a.cut, a.copy, a.paste, a.pasteLines, a.fillDown}) {
    edit->addAction(action);
  }
  edit->addSeparator();
  for (QAction* action : {a.addRow, a.insertRow, a.duplicate, a.remove}) edit->addAction(action);
  // Lists from older files or other tools may lack the columns a kind reads.
  QMenu* addColumn = edit->addMenu("添加列");
  addColumn->setObjectName("AddColumnMenu");
  connect(addColumn, &QMenu::aboutToShow, this,
          [this, addColumn] { FillAddColumnMenu(addColumn); });
  edit->addAction(a.up);
  edit->addAction(a.down);
  edit->addSeparator();
  edit->addActions({a.find, a.replace});

  QMenu* data = menuBar()->addMenu("数据(&D)");
  data->addActions({a.sortUp, a.sortDown});
  if (a.billSettings != nullptr) {
    data->addSeparator();
    data->addAction(a.billSettings);
  }
  data->addSeparator();
  QAction* cover = data->addAction("封面与编制说明…");
  cover->setObjectName("CoverAction");
  connect(cover, &QAction::triggered, this, [this] {
    if (TakeTyping()) EditCover(*model_, this);
  });
}

void SheetWindow::ShowHeaderMenu(QHeaderView* header, const QPoint& at) {
  const int column = header->logicalIndexAt(at);
  if (column < 0) return;
  auto* menu = new QMenu(this);
  menu->setObjectName("HeaderMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QString caption = model_->Caption(column);
  connect(menu->addAction(QString("按“%1”升序排序").arg(caption)), &QAction::triggered, this,
          Guard([this, column] { model_->SortLines(column, false); }));
  connect(menu->addAction(QString("按“%1”降序排序").arg(caption)), &QAction::triggered, this,
          Guard([this, column] { model_->SortLines(column, true); }));
  menu->popup(header->viewport()->mapToGlobal(at));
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
  // The table's own menu: what a right click on cells offers in a spreadsheet.
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
  view_->addActions({a.cut, a.copy, a.paste, a.pasteLines, a.fillDown});
  totals_->setContextMenuPolicy(Qt::ActionsContextMenu);
  totals_->addAction(a.copy);
  // The frozen columns' headers too: they lie over the sheet's own.
  for (QHeaderView* header : view_->ColumnHeaders()) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& at) { ShowHeaderMenu(header, at); });
  }
}

void SheetWindow::FillAddColumnMenu(QMenu* menu) {
  menu->clear();
  for (std::string_view name : linelist::MissingColumns(model_->Document())) {
    const QString file = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    QAction* action = menu->addAction(QString::fromStdString(linelist::SheetCaption(name)));
    connect(
        action, &QAction::triggered, this, Guard([this, file] {
          const int added = model_->AddColumn(file);
          view_->setCurrentIndex(model_->index(std::max(0, view_->currentIndex().row()), added));
        }));
  }
  if (menu->isEmpty()) menu->addAction("（各列均已在清单中）")->setEnabled(false);
}

}  // namespace tarvalin
