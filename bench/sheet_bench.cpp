// Opens a line list as the sheet does (read, compute every line, build the
// table model and show it in a view) and reports the times in milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <ctime>

#include "linelist/document/document.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"
#include "ui/Locale.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: sheet_bench FILE.csv\n", stderr);
    return 2;
  }
  QElapsedTimer clock;
  clock.start();
  const std::clock_t cpu = std::clock();
  linelist::Document document = linelist::Document::Read(argv[1], tarvalin::DecimalSeparator());
  const double read = clock.nsecsElapsed() / 1e6;
  const double readCpu = (std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;

  tarvalin::SheetWindow sheet;
  sheet.show();
  if (!QTest::qWaitForWindowExposed(&sheet)) return 1;
  clock.restart();
  const std::clock_t openStart = std::clock();
  if (!sheet.OpenFile(QString::fromLocal8Bit(argv[1]))) return 1;
  QApplication::processEvents();
  sheet.repaint();
  const double open = clock.nsecsElapsed() / 1e6;
  const double openCpu = (std::clock() - openStart) * 1000.0 / CLOCKS_PER_SEC;

  // One edit: its row and the totals, not the whole list.
  const int length = sheet.Document().IndexOf(linelist::Column::Length);
  clock.restart();
  constexpr int kEdits = 1000;
  for (int i = 0; i < kEdits; ++i) {
    sheet.Model()->setData(sheet.Model()->index(i, length), QString::number(i % 50 + 1));
  }
  const double edit = clock.nsecsElapsed() / 1e3 / kEdits;

  // The processor time beside the wall-clock time: on a shared machine the
  // two part when other work runs.
  std::printf(
      "lines %zu\nread and compute %.0f ms (processor %.0f ms)\n"
      "open in the sheet, shown %.0f ms (processor %.0f ms)\none edit %.1f us\n",
      document.RowCount(), read, readCpu, open, openCpu, edit);
  return 0;
}
