#pragma once

#include <QMainWindow>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/file/file_stamp.h"
#include "takeoff/Recovery.h"
#include "ui/Guard.h"

class QAction;
class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QTimer;

namespace tarvalin {

class DockShare;
class FindDialog;
class SheetCommands;
class SheetModel;
class SheetView;
class TotalsTable;

// The take-off sheet (工程量清单): a line list as a table that computes as
// you type, with its files, undo, autosave and totals per kind.
class SheetWindow : public QMainWindow {
 public:
  explicit SheetWindow(QWidget* parent = nullptr);
  ~SheetWindow() override;

  // Brings the sheet up beside the calculator.
  void ShowSheet();
  // Adds a line from field texts by column name ("kind", "diameter", "line",
  // "notes", ...), adding a column the list lacks; shows and selects it. The
  // line comes from a calculator page, which computes by the program's own
  // edition and head factor: where the list's defaults differ, the line names
  // the page's.
  void AddLine(const std::vector<std::pair<std::string, std::string>>& fields);

  const linelist::Document& Document() const;
  QString ProjectName() const;
  QString FilePath() const { return path_; }
  bool IsModified() const;

  // File operations; each asks before unsaved changes are lost.
  void New();
  void Open();
  // Opens a file as the user asks for it (打开, the recent files, the command
  // line): a sheet window of this program that has it open already comes to
  // the front instead, whatever name the file is reached by. Otherwise asks
  // about unsaved changes and opens it. True when the file is now shown.
  bool Open(const QString& path);
  // Reads a file into this sheet, or refuses it with its reason and leaves the
  // sheet as it was.
  bool OpenFile(const QString& path);
  // Saving over the file asks first (覆盖, 另存为, 重新载入) when someone else
  // has changed it since it was read or last saved.
  bool Save();
  bool SaveAs();
  // Asks to save unsaved changes: true when the sheet may now be closed.
  bool MayClose();
  // At start-up: offers to restore a sheet a killed program left behind.
  // Returns whether one was restored.
  bool OfferRecovery();

  SheetModel* Model() const { return model_; }
  SheetView* View() const { return view_; }
  // Export to Excel, the calculation sheet as PDF, printing.
  SheetCommands* Commands() const { return commands_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The window's commands, made once and put in its menus and tool bar.
  struct Actions {
    QAction *newFile, *open, *save, *saveAs, *close;
    QAction *undo, *redo, *cut, *copy, *paste, *pasteLines, *fillDown;
    QAction *addRow, *insertRow, *duplicate, *remove, *up, *down;
    QAction *find, *replace, *sortUp, *sortDown;
    QAction* billSettings = nullptr;  // the bill pane's own
  };
  template <typename Handler>
  auto Guard(Handler handler);
  // The title of the sheet's message boxes.
  static QString Caption();
  // A failure told over the sheet, in a warning box.
  void Refuse(const QString& message);
  Actions MakeActions();
  void BuildMenus(const Actions& actions);
  void BuildToolBar(const Actions& actions);
  // The column header's menu: sorting by that column.
  void ShowHeaderMenu(QHeaderView* header, const QPoint& at);
  // The 添加列 menu, filled as it opens with the columns the list lacks.
  void FillAddColumnMenu(QMenu* menu);
  // Moves the current line up (by -1) or down (by +1), keeping it current.
  void MoveCurrentLine(int by);
  void Adopt(linelist::Document document, const QString& path, bool modified);
  // Opens a file that is no line list as the user says its columns are.
  bool OpenMapped(const QString& path);
  // Reads a list (as mapping says, for a file that is no line list) into the
  // sheet; throws what Document::Read throws.
  bool ReadList(const QString& path, const linelist::ColumnMapping* mapping);
  bool WriteTo(const QString& path);
  // Writes over the sheet's own file, asking first if others changed it.
  bool WriteOver(const QString& path);
  // Reads the file again, asking first when that drops unsaved changes.
  void Reload();
  // The visible or modified sheet window that has this file open.
  static SheetWindow* Holding(const QString& path);
  // Asks before lines read with stray bytes are saved with U+FFFD in their place.
  bool MayReplaceStrayBytes();
  void DropChanges();
  void Autosave();
  // Shows or takes away the status bar's word that no copy can be written.
  void SayAutosaveFailed(bool failed);
  void UpdateTitle();
  // The project name and the defaults bar, as the list has them.
  void UpdateProperties();
  // The totals below the sheet and the note on lines with errors.
  void UpdateTotals();
  void UpdateRecent(const QString& added);
  void InsertEmptyLine(int row, const QString& what = "插入行");
  // Takes what is typed and not yet confirmed (the open cell editor, the
  // project name, the defaults) into the list, so no file command loses it.
  // False when the head factor typed was refused: the command stops there.
  bool TakeTyping();
  void TakeEdition();
  // Takes the default head factor typed, or refuses it and shows the list's.
  bool TakeHeadFactor();

  SheetModel* model_;
  SheetCommands* commands_ = nullptr;
  SheetView* view_;
  FindDialog* finder_;
  QLineEdit* project_;
  QComboBox* edition_;     // the list's default edition
  QLineEdit* headFactor_;  // the list's default head factor
  QComboBox* series_;      // the list's pipe series, for its DN sizes
  TotalsTable* totals_;
  QLabel* totalsNote_;       // no line computed yet, or how many lines have errors
  QLabel* autosaveWarning_;  // in the status bar while no copy can be written
  QMenu* recentMenu_ = nullptr;
  QTimer* autosave_;
  DockShare* docks_ = nullptr;  // the 汇总 and 清单's share of the window
  Recovery recovery_;
  QString path_;
  linelist::FileStamp stamp_;  // path_ as it was when read or last saved
  bool autosaved_ = true;      // the recovery copy matches the sheet, or none is needed
  // The list was made from a file that is no line list: saving asks for a new
  // name, so the file stays as it was.
  bool mapped_ = false;
  // The list was read from GB18030 (GBK): its first save, in UTF-8, says so.
  bool gb18030_ = false;
};

// A handler's failure is told over the sheet, which stays as the handler left it.
template <typename Handler>
auto SheetWindow::Guard(Handler handler) {
  return Guarded(std::move(handler), [this](const QString& message) { Refuse(message); });
}

}  // namespace tarvalin
