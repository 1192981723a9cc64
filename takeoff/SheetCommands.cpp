#include "takeoff/SheetCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QWidget>

#include "calcsheet/CalcSheet.h"
#include "linelist/document/document.h"
#include "linelist/file/read_failure.h"
#include "platform/platform.h"
#include "takeoff/PreviewDialog.h"
#include "takeoff/SheetNames.h"
#include "ui/Folders.h"
#include "ui/Guard.h"
#include "ui/Questions.h"
#include "ui/Settings.h"

namespace tarvalin {

namespace {

constexpr int kSteps = 1000;  // of a progress dialog
const char* const kPageSizeKey = "calcsheet/pageSize";
const char* const kOrientationKey = "calcsheet/orientation";
const char* const kMarginsKey = "calcsheet/marginsMm";  // left, top, right, bottom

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
  pageSetup = MakeAction(this, QStringLiteral("页面设置(&U)..."), "PageSetupAction");
  preview = MakeAction(this, QStringLiteral("打印预览(&V)..."), "PrintPreviewAction");
  print = MakeAction(this, QStringLiteral("打印计算书(&P)..."), "PrintAction");
  print->setShortcut(QKeySequence::Print);
  connect(exportWorkbook, &QAction::triggered, this, [this] { ExportWorkbook(); });
  connect(exportPdf, &QAction::triggered, this, [this] { ExportPdf(); });
  connect(pageSetup, &QAction::triggered, this, [this] { PageSetup(); });
  connect(preview, &QAction::triggered, this, [this] { PrintPreview(); });
  connect(print, &QAction::triggered, this, [this] { PrintSheet(); });
}

QString SheetCommands::Suggested(const QString& suffix) const {
  const QString path = sheet_.filePath();
  if (!path.isEmpty()) {
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + suffix);
  }
  const QString project = QString::fromStdString(sheet_.document().Project());
  return QDir(StartingFolder()).filePath((project.isEmpty() ? sheet::kTitle : project) + suffix);
}

QString SheetCommands::AskPath(const QString& caption, const QString& suffix,
                               const QString& filter) const {
  QString path = Ask().AskSavePath(window_, caption, Suggested(suffix), filter);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
    path += suffix.mid(suffix.lastIndexOf('.'));
  }
  if (!path.isEmpty()) RememberFolderOf(path);
  return path;
}

void SheetCommands::WriteOrRefuse(const QString& path, const std::function<void()>& write) const {
  try {
    write();
  } catch (const std::exception&) {
    Refuse(QStringLiteral("无法写入“%1”：%2")
               .arg(QDir::toNativeSeparators(path),
                    QString::fromStdString(linelist::WhyNotWritten(linelist::Language::Chinese))));
  }
}

void SheetCommands::Refuse(const QString& message) const {
  Ask().Refuse(window_, sheet::kTitle, message);
}

QPageLayout SheetCommands::PageLayout() const {
  const Settings settings = UserSettings();
  const QPageLayout defaults = calcsheet::DefaultPageLayout();
  const QPageSize size(static_cast<QPageSize::PageSizeId>(
      settings.value(kPageSizeKey, static_cast<int>(defaults.pageSize().id())).toInt()));
  const auto orientation = static_cast<QPageLayout::Orientation>(
      settings.value(kOrientationKey, static_cast<int>(defaults.orientation())).toInt());
  const QRectF margins =
      settings
          .value(kMarginsKey, QRectF(defaults.margins().left(), defaults.margins().top(),
                                     defaults.margins().right(), defaults.margins().bottom()))
          .toRectF();
  QPageLayout layout(size.isValid() ? size : defaults.pageSize(), orientation,
                     QMarginsF(margins.x(), margins.y(), margins.width(), margins.height()),
                     QPageLayout::Millimeter);
  return layout.isValid() ? layout : defaults;
}

void SheetCommands::SetPageLayout(const QPageLayout& layout) {
  Settings settings = UserSettings();
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  settings.setValue(kPageSizeKey, static_cast<int>(layout.pageSize().id()));
  settings.setValue(kOrientationKey, static_cast<int>(layout.orientation()));
  settings.setValue(kMarginsKey, QRectF(m.left(), m.top(), m.right(), m.bottom()));
}

bool SheetCommands::WithProgress(
    const QString& label, const std::function<bool(const calcsheet::Progress&)>& work) const {
  QProgressDialog dialog(label, QStringLiteral("取消"), 0, kSteps, window_);
  dialog.setWindowTitle(sheet::kTitle);
  // Once shown it keeps every window from changing the list underneath.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(400);
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  dialog.setValue(0);
  return work([&](double done) {
    dialog.setValue(static_cast<int>(done * kSteps));
    // Before the dialog shows, what is typed waits: the list must not change.
    QCoreApplication::processEvents(dialog.isVisible() ? QEventLoop::AllEvents
                                                       : QEventLoop::ExcludeUserInputEvents);
    return !dialog.wasCanceled();
  });
}

void SheetCommands::ExportWorkbook() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  const QString path = AskPath(QStringLiteral("导出 Excel 工作簿"), QStringLiteral(".xlsx"),
                               QStringLiteral("Excel 工作簿 (*.xlsx)"));
  if (path.isEmpty()) return;
  WriteOrRefuse(path, [&] {
    const platform::QuietStandardError quiet;  // the refusal says why
    WithProgress(QStringLiteral("正在导出 Excel 工作簿…"), [&](const calcsheet::Progress& p) {
      return linelist::WriteWorkbook(sheet_.document(), QFile::encodeName(path).toStdString(), p);
    });
  });
}

void SheetCommands::ExportPdf() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  const QString path = AskPath(QStringLiteral("导出计算书"), QStringLiteral("-计算书.pdf"),
                               QStringLiteral("PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return;
  WriteOrRefuse(path, [&] {
    WithProgress(QStringLiteral("正在生成计算书…"), [&](const calcsheet::Progress& p) {
      return calcsheet::WritePdf(sheet_.document(), QDate::currentDate(), path, PageLayout(), p);
    });
  });
}

void SheetCommands::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PageLayout());
  if (Ask().AskPageSetup(window_, QStringLiteral("页面设置"), printer)) {
    SetPageLayout(printer.pageLayout());
  }
}

void SheetCommands::PrintOn(QPrinter& printer) const {
  RunGuarded(
      [&] {
        WithProgress(QStringLiteral("正在排版计算书…"), [&](const calcsheet::Progress& p) {
          return calcsheet::Print(sheet_.document(), QDate::currentDate(), printer, p);
        });
      },
      [&](const QString& why) { Refuse(QStringLiteral("无法打印：%1").arg(why)); });
}

void SheetCommands::PrintPreview() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  RunGuarded(
      [&] {
        PreviewDialog dialog(sheet_.document(), QDate::currentDate(),
                             {[this] { return PageLayout(); },
                              [this] {
                                const QPageLayout before = PageLayout();
                                PageSetup();
                                return !PageLayout().isEquivalentTo(before);
                              },
                              [this] { PrintSheet(); }},
                             window_);
        Ask().RunDialog(dialog);
      },
      [&](const QString& why) { Refuse(QStringLiteral("无法预览：%1").arg(why)); });
}

void SheetCommands::PrintSheet() {
  if (sheet_.takeTyping && !sheet_.takeTyping()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PageLayout());
  if (Ask().AskPrinter(window_, QStringLiteral("打印计算书"), printer)) PrintOn(printer);
}

}  // namespace tarvalin
