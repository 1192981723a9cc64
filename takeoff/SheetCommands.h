#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <functional>

#include "calcsheet/CalcSheet.h"

class QAction;
class QPrinter;
class QWidget;

namespace linelist {
class Document;
}

namespace tarvalin {

// The take-off sheet's commands for the calculation sheet and the workbook:
// 导出 Excel, 导出计算书 (PDF), 页面设置, 打印预览 and 打印计算书; the window
// puts them in its File menu. What takes more than a moment shows its
// progress, which 取消 stops with nothing written or printed.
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
  void PageSetup();
  void PrintPreview();
  void PrintSheet();

  // The paper, orientation and margins the sheet is printed and written on,
  // remembered from one run to the next.
  QPageLayout PageLayout() const;
  void SetPageLayout(const QPageLayout& layout);

  QAction* exportWorkbook;
  QAction* exportPdf;
  QAction* pageSetup;
  QAction* preview;
  QAction* print;

 private:
  QString Suggested(const QString& suffix) const;
  // Asks where to write, with the format's suffix added where none is typed;
  // empty when cancelled.
  QString AskPath(const QString& caption, const QString& suffix, const QString& filter) const;
  void Refuse(const QString& message) const;
  // Runs write; a failure is said once, with the file's own path and what to
  // do about it. Nothing of an unfinished file is left.
  void WriteOrRefuse(const QString& path, const std::function<void()>& write) const;
  // Runs work under a progress dialog that shows once it takes more than a
  // moment, keeping the windows painted; work's answer (false: cancelled).
  bool WithProgress(const QString& label,
                    const std::function<bool(const calcsheet::Progress&)>& work) const;
  void PrintOn(QPrinter& printer) const;

  QWidget* window_;
  Sheet sheet_;
};

}  // namespace tarvalin
