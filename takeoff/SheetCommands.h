#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace linelist {
class Document;
}

namespace tarvalin {

// The take-off sheet's commands for the calculation sheet and the workbook:
// 导出 Excel, 导出计算书 (PDF) and 打印计算书, in the window's File menu.
class SheetCommands : public QObject {
 public:
  struct Sheet {
    std::function<const linelist::Document&()> document;
    std::function<QString()> filePath;  // the sheet's file; empty before it is saved
  };
  SheetCommands(QWidget* window, QMenu* fileMenu, Sheet sheet);

  // A save dialog by default; tests answer themselves (empty: cancelled).
  using AskPath = std::function<QString(const QString& caption, const QString& suggested,
                                        const QString& filter)>;
  void SetAskPath(AskPath ask) { askPath_ = std::move(ask); }
  // A warning box by default.
  void SetRefuse(std::function<void(const QString&)> refuse) { refuse_ = std::move(refuse); }

  void ExportWorkbook();
  void ExportPdf();
  void PrintSheet();

  QAction* exportWorkbook;
  QAction* exportPdf;
  QAction* print;

 private:
  QString Suggested(const QString& suffix) const;
  // Runs a file step; a failure is shown with the file and its reason.
  void Write(const QString& path, const std::function<void()>& write);

  QWidget* window_;
  Sheet sheet_;
  AskPath askPath_;
  std::function<void(const QString&)> refuse_;
};

}  // namespace tarvalin
