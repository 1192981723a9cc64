// The sheet's outputs of a long list, offscreen, with the peak memory:
//   outputs_bench preview FILE     打印预览: the time to the first page on
//                                  screen, to every page counted, and to the
//                                  last page on screen
//   outputs_bench preview-qt FILE  Qt's QPrintPreviewDialog over the same
//                                  pages, which records every page first
//                                  (what the sheet used before)
//   outputs_bench workbook FILE OUT.xlsx  导出 Excel of the list as the sheet
//                                  holds it, and what it adds to the memory
#include <sys/resource.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <cstdio>
#include <ctime>
#include <string>

#include "calcsheet/CalcSheet.h"
#include "linelist/document/document.h"
#include "takeoff/PreviewDialog.h"
#include "ui/Locale.h"

namespace {

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

double CpuMs(std::clock_t since) {
  return (std::clock() - since) * 1000.0 / CLOCKS_PER_SEC;
}

// Paints a widget's pending paint event on the spot, so that the clock stops
// once the page is on screen.
class PaintClock : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    watched->removeEventFilter(this);
    QApplication::sendEvent(watched, event);
    painted = true;
    return true;
  }
  bool painted = false;
};

int Ours(const linelist::Document& document) {
  QElapsedTimer clock;
  clock.start();
  const std::clock_t cpu = std::clock();
  tarvalin::PreviewDialog dialog(document, QDate::currentDate(),
                                 {[] { return calcsheet::DefaultPageLayout(); }, {}, {}}, nullptr);
  auto* pages = dialog.findChild<QAbstractScrollArea*>("PreviewPages");
  PaintClock first;
  pages->viewport()->installEventFilter(&first);
  dialog.show();
  while (!first.painted) QApplication::processEvents();
  std::printf("first page on screen %.0f ms (processor %.0f ms), %d pages counted by then\n",
              clock.nsecsElapsed() / 1e6, CpuMs(cpu), dialog.Pages());
  while (!dialog.Counted()) QApplication::processEvents();
  std::printf("every page counted %.0f ms (processor %.0f ms): %d pages\n",
              clock.nsecsElapsed() / 1e6, CpuMs(cpu), dialog.Pages());
  QElapsedTimer last;
  last.start();
  PaintClock end;
  pages->viewport()->installEventFilter(&end);
  pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
  while (!end.painted) QApplication::processEvents();
  std::printf("the last page on screen %.1f ms after scrolling there\n", last.nsecsElapsed() / 1e6);
  std::printf("peak memory %.1f MB\n", PeakMb());
  return 0;
}

int Qts(const linelist::Document& document) {
  QElapsedTimer clock;
  clock.start();
  const std::clock_t cpu = std::clock();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(calcsheet::DefaultPageLayout());
  QPrintPreviewDialog dialog(&printer);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* shown) {
    calcsheet::Print(document, QDate::currentDate(), *shown);
  });
  auto* widget = dialog.findChild<QPrintPreviewWidget*>();
  PaintClock first;
  widget->installEventFilter(&first);
  dialog.show();
  while (widget->pageCount() == 0) QApplication::processEvents();
  std::printf("first page on screen %.0f ms (processor %.0f ms): %d pages\n",
              clock.nsecsElapsed() / 1e6, CpuMs(cpu), widget->pageCount());
  std::printf("peak memory %.1f MB\n", PeakMb());
  return 0;
}

int Workbook(const linelist::Document& document, const char* path) {
  const double before = PeakMb();
  QElapsedTimer clock;
  clock.start();
  const std::clock_t cpu = std::clock();
  linelist::WriteWorkbook(document, path);
  std::printf("workbook written %.0f ms (processor %.0f ms), peak memory %.1f MB: %.1f MB more\n",
              clock.nsecsElapsed() / 1e6, CpuMs(cpu), PeakMb(), PeakMb() - before);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string mode = argc > 2 ? argv[1] : "";
  if (!(mode == "preview" || mode == "preview-qt" || (mode == "workbook" && argc == 4))) {
    std::fprintf(stderr, "usage: outputs_bench preview|preview-qt FILE | workbook FILE OUT.xlsx\n");
    return 2;
  }
  const linelist::Document document =
      linelist::Document::Read(argv[2], tarvalin::DecimalSeparator());
  std::printf("%zu lines, read at %.1f MB\n", document.RowCount(), PeakMb());
  if (mode == "workbook") return Workbook(document, argv[3]);
  return mode == "preview" ? Ours(document) : Qts(document);
}
