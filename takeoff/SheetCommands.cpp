#include "takeoff/SheetCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QWidget>

#include "calcsheet/CalcSheet.h"
#include "linelist/document.h"
#include "ui/Guard.h"
#include "ui/Questions.h"

namespace tarvalin {

namespace {

QAction* MakeAction(QObject* owner, const QString& text, const char* name) {
  auto* action = new QAction(text, owner);
  action->setObjectName(name);
  return action;
}

}  // namespace

SheetCommands::SheetCommands(QWidget* window, Sheet sheet)
    : QObject(window), window_(window), sheet_(std::move(sheet)) {
  exportWorkbook = MakeAction(this, QStringLiteral("导出 Excel(&E)..."), "ExportWorkbookAction");
  exportPdf = MakeAction(this, QStringLiteral("导出计算书 PDF(&D)..."), "ExportPdfAction");
  print = MakeAction(this, QStringLiteral("打印计算书(&P)..."), "PrintAction");
  print->setShortcut(QKeySequence::Print);
  connect(exportWorkbook, &QAction::triggered, this, [this] { ExportWorkbook(); });
  connect(exportPdf, &QAction::triggered, this, [this] { ExportPdf(); });
  connect(print, &QAction::triggered, this, [this] { PrintSheet(); });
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

QString SheetCommands::AskPath(const QString& caption, const QString& suffix,
                               const QString& filter) const {
  QString path = Ask().AskSavePath(window_, caption, Suggested(suffix), filter);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
    path += suffix.mid(suffix.lastIndexOf('.'));
  }
  return path;
}

void SheetCommands::Refuse(const QString& message) const {
  Ask().Refuse(window_, QStringLiteral("工程量清单"), message);
}

void SheetCommands::ExportWorkbook() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  const QString path = AskPath(QStringLiteral("导出 Excel 工作簿"), QStringLiteral(".xlsx"),
                               QStringLiteral("Excel 工作簿 (*.xlsx)"));
  if (path.isEmpty()) return;
  RunGuarded(
      [&] { linelist::WriteWorkbook(sheet_.document(), QFile::encodeName(path).toStdString()); },
      [&](const QString& why) { Refuse(QStringLiteral("无法写入“%1”：%2").arg(path, why)); });
}

void SheetCommands::ExportPdf() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  const QString path = AskPath(QStringLiteral("导出计算书"), QStringLiteral("-计算书.pdf"),
                               QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  RunGuarded(
      [&] { calcsheet::WritePdf(sheet_.document(), QDate::currentDate(), path); },
      [&](const QString& why) { Refuse(QStringLiteral("无法写入“%1”：%2").arg(path, why)); });
}

void SheetCommands::PrintSheet() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  QPrinter printer(QPrinter::HighResolution);
  if (!Ask().AskPrinter(window_, QStringLiteral("打印计算书"), printer)) return;
  RunGuarded([&] { calcsheet::Print(sheet_.document(), QDate::currentDate(), printer); },
             [&](const QString& why) { Refuse(QStringLiteral("无法打印：%1").arg(why)); });
}

}  // namespace tarvalin
