#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace linelist {
class Document;
}

namespace tarvalin {

// The take-off sheet's commands for the calculation sheet and the workbook:
// 导出 Excel, 导出计算书 (PDF) and 打印计算书; the window puts them in its File menu.
class SheetCommands : public QObject {
 public:
  struct Sheet {
    std::function<const linelist::Document&()> document;
    std::function<QString()> filePath;  // the sheet's file; empty before it is saved
    // Takes what is being typed into the list first (when given); false stops
    // the command.
    std::function<bool()> takeTyping;
  };
  SheetCommands(QWidget* window, Sheet sheet);

  void ExportWorkbook();
  void ExportPdf();
  void PrintSheet();

  QAction* exportWorkbook;
  QAction* exportPdf;
  QAction* print;

 private:
  QString Suggested(const QString& suffix) const;
  // Asks where to write, with the format's suffix added where none is typed;
  // empty when cancelled.
  QString AskPath(const QString& caption, const QString& suffix, const QString& filter) const;
  void Refuse(const QString& message) const;

  QWidget* window_;
  Sheet sheet_;
};

}  // namespace tarvalin
