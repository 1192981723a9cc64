#include "takeoff/SheetCommands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <exception>

#include "calcsheet/CalcSheet.h"
#include "linelist/document.h"

namespace tarvalin {

namespace {

QAction* MakeAction(QObject* owner, const QString& text, const char* name) {
  auto* action = new QAction(text, owner);
  action->setObjectName(name);
  return action;
}

}  // namespace

SheetCommands::SheetCommands(QWidget* window, QMenu* fileMenu, Sheet sheet)
    : QObject(window), window_(window), sheet_(std::move(sheet)) {
  askPath_ = [this](const QString& caption, const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(window_, caption, suggested, filter);
  };
  refuse_ = [this](const QString& message) {
    QMessageBox::warning(window_, QStringLiteral("工程量清单"), message);
  };
  exportWorkbook = MakeAction(this, QStringLiteral("导出 Excel(&E)..."), "ExportWorkbookAction");
  exportPdf = MakeAction(this, QStringLiteral("导出计算书 PDF(&D)..."), "ExportPdfAction");
  print = MakeAction(this, QStringLiteral("打印计算书(&P)..."), "PrintAction");
  print->setShortcut(QKeySequence::Print);
  connect(exportWorkbook, &QAction::triggered, this, [this] { ExportWorkbook(); });
  connect(exportPdf, &QAction::triggered, this, [this] { ExportPdf(); });
  connect(print, &QAction::triggered, this, [this] { PrintSheet(); });

  // Before Close, in a group of their own.
  QAction* before = nullptr;
  for (QAction* a : fileMenu->actions()) {
    if (a->objectName() == QLatin1String("CloseAction")) before = a;
  }
  fileMenu->insertActions(before, {exportWorkbook, exportPdf, print});
  fileMenu->insertSeparator(before);
}

QString SheetCommands::Suggested(const QString& suffix) const {
  const QString path = sheet_.filePath();
  if (!path.isEmpty()) {
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + suffix);
  }
  const QString project = QString::fromStdString(sheet_.document().Project());
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(folder).filePath((project.isEmpty() ? QStringLiteral("工程量清单") : project) +
                               suffix);
}

void SheetCommands::Write(const QString& path, const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& e) {
    refuse_(QStringLiteral("无法写入“%1”：%2").arg(path, QString::fromStdString(e.what())));
  }
}

void SheetCommands::ExportWorkbook() {
  QString path = askPath_(QStringLiteral("导出 Excel 工作簿"), Suggested(QStringLiteral(".xlsx")),
                          QStringLiteral("Excel 工作簿 (*.xlsx)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
  Write(path, [&] { linelist::WriteWorkbook(sheet_.document(), QFile::encodeName(path).toStdString()); });
}

void SheetCommands::ExportPdf() {
  QString path = askPath_(QStringLiteral("导出计算书"), Suggested(QStringLiteral("-计算书.pdf")),
                          QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  Write(path, [&] { calcsheet::WritePdf(sheet_.document(), QDate::currentDate(), path); });
}

void SheetCommands::PrintSheet() {
  try {
    calcsheet::Print(sheet_.document(), window_);
  } catch (const std::exception& e) {
    refuse_(QStringLiteral("无法打印：%1").arg(QString::fromStdString(e.what())));
  }
}

}  // namespace tarvalin
