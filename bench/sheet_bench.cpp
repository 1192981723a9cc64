// The take-off sheet on a long list, offscreen, in milliseconds (wall clock
// and processor time):
//   sheet_bench open FILE      read and compute it, open it in a sheet window
//                              and draw it, then edits with the 汇总 shown
//   sheet_bench commands FILE  commands over many cells and their undo
// EDITS=N times N edits of each kind (1,000 by default). With PANE=清单 in the environment, the
// 清单 tab is in front instead, and the list's work defaults (清单设置) give every line painting,
// insulation and a jacket, so that a line feeds three items.
//   sheet_bench autosave FILE  the longest the window waits while typing,
//                              with the list autosaved every 3 s
//   sheet_bench memory FILE    the memory the sheet holds the list in, with
//                              the 汇总 in front and once the 清单 was
//                              shown, and its peak while the list is saved
//                              and while it is sorted
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

#include "linelist/document/document.h"
#include "takeoff/FindDialog.h"
#include "takeoff/Recovery.h"
#include "takeoff/SheetModel.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"
#include "ui/Locale.h"

namespace {

struct Took {
  double wall = 0, cpu = 0;  // ms
};

// Runs work and then the event loop, as a user waits for the window.
Took Time(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  const std::clock_t cpu = std::clock();
  work();
  QApplication::processEvents();
  return {clock.nsecsElapsed() / 1e6, (std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC};
}

bool BillInFront() {
  return qgetenv("PANE") == "清单";
}

// The pane in front of the tabs: the 汇总, or the 清单 when asked for.
const char* Shown() {
  return BillInFront() ? "清单" : "汇总";
}

bool OpenShown(tarvalin::SheetWindow& sheet, const char* path, Took* took = nullptr) {
  sheet.show();
  if (auto* pane = sheet.findChild<QDockWidget*>(BillInFront() ? "BillPane" : "SummaryPane")) {
    pane->raise();
  }
  if (!QTest::qWaitForWindowExposed(&sheet)) return false;
  bool opened = false;
  const Took open = Time([&] {
    opened = sheet.OpenFile(QString::fromLocal8Bit(path));
    if (opened && BillInFront()) {
      std::array<std::string, linelist::kWorkProperties> work;
      work[0] = "岩棉管壳";                 // insulation material
      work[1] = "镀锌铁皮";                 // jacket
      work[2] = "0.5";                      // its thickness
      work[4] = "St2";                      // rust removal
      work[5] = "红丹防锈漆2遍+调和漆2遍";  // coating
      sheet.Model()->SetWork(work);
    }
    QApplication::processEvents();
    sheet.repaint();
  });
  if (took != nullptr) *took = open;
  return opened;
}

int Open(const char* path) {
  linelist::Document document;
  const Took read =
      Time([&] { document = linelist::Document::Read(path, tarvalin::DecimalSeparator()); });
  tarvalin::SheetWindow sheet;
  Took open;
  if (!OpenShown(sheet, path, &open)) return 1;
  std::printf("lines %zu, 汇总 groups %zu, 清单 items %zu\n", document.RowCount(),
              document.Summary().size(), sheet.Document().BillRows().size());
  std::printf("read and compute %.0f ms (processor %.0f ms)\n", read.wall, read.cpu);
  std::printf("open in the sheet, shown %.0f ms (processor %.0f ms)\n", open.wall, open.cpu);

  // Edits as typed, the 汇总 shown: a length changes its group's figures, a
  // diameter moves its line to another group, often a new one.
  tarvalin::SheetModel* model = sheet.Model();
  const int rows = model->rowCount();
  // EDITS in the environment for fewer, where each is long.
  const int kEdits = qEnvironmentVariableIsSet("EDITS")
                         ? std::max(1, qEnvironmentVariableIntValue("EDITS"))
                         : 1000;
  const auto edits = [&](linelist::Column column, const auto& text) {
    const int at = sheet.Document().IndexOf(column);
    const Took all = Time([&] {
      // Each edit is seen through, as each keystroke returns to the event
      // loop: a pane that shows it later (the 清单) costs its share.
      for (int i = 0; i < kEdits; ++i) {
        const int row = static_cast<int>((static_cast<long long>(i) * 7919) % rows);
        model->setData(model->index(row, at), text(i));
        QApplication::processEvents();
      }
    });
    return all;
  };
  const Took length =
      edits(linelist::Column::Length, [](int i) { return QString::number(i % 50 + 1); });
  const Took diameter =
      edits(linelist::Column::Diameter, [](int i) { return QString::number(100 + i % 400); });
  std::printf("one edit of a length, %s shown %.1f us (processor %.1f us)\n", Shown(),
              length.wall * 1000 / kEdits, length.cpu * 1000 / kEdits);
  std::printf("one edit of a diameter, %s shown %.1f us (processor %.1f us)\n", Shown(),
              diameter.wall * 1000 / kEdits, diameter.cpu * 1000 / kEdits);
  return 0;
}

int Commands(const char* path) {
  tarvalin::SheetWindow sheet;
  if (!OpenShown(sheet, path)) return 1;
  tarvalin::SheetModel* model = sheet.Model();
  tarvalin::SheetView* view = sheet.View();
  QUndoStack* undo = model->UndoStack();
  const int last = model->rowCount() - 1;
  const int diameter = sheet.Document().IndexOf(linelist::Column::Diameter);
  const auto column = [&](int c) {
    view->setCurrentIndex(model->index(0, c));
    view->selectionModel()->select(QItemSelection(model->index(0, c), model->index(last, c)),
                                   QItemSelectionModel::ClearAndSelect);
  };
  auto* finder = sheet.findChild<tarvalin::FindDialog*>("FindDialog");
  const struct {
    const char* name;
    std::function<void()> select, command;
  } commands[] = {
      {"Delete over the diameter column", [&] { column(diameter); },
       [&] { view->ClearSelectedCells(); }},
      {"select all, paste one value", [&] { view->selectAll(); }, [&] { view->PasteOnto("DN50"); }},
      {"向下填充 over the diameter column", [&] { column(diameter); }, [&] { view->FillDown(); }},
      {"全部替换 DN by nothing", [] {},
       [&] {
         finder->findChild<QLineEdit*>("FindText")->setText("DN");
         finder->findChild<QLineEdit*>("ReplaceText")->setText("");
         finder->ReplaceAll();
       }},
  };
  std::printf("lines %d, %s shown\n", model->rowCount(), Shown());
  for (const auto& c : commands) {
    c.select();
    const Took done = Time(c.command);
    const Took undone = Time([&] { undo->undo(); });
    const Took redone = Time([&] { undo->redo(); });
    undo->undo();
    std::printf("%s: %.0f ms (processor %.0f), undo %.0f ms (%.0f), redo %.0f ms (%.0f)\n", c.name,
                done.wall, done.cpu, undone.wall, undone.cpu, redone.wall, redone.cpu);
  }
  return 0;
}

int Autosave(const char* path) {
  tarvalin::SheetWindow sheet;
  if (!OpenShown(sheet, path)) return 1;
  tarvalin::SheetModel* model = sheet.Model();
  const int length = sheet.Document().IndexOf(linelist::Column::Length);
  QElapsedTimer copying;
  copying.start();
  auto* snapshot = new linelist::Document(sheet.Document());
  const double copied = copying.nsecsElapsed() / 1e6;
  copying.restart();
  delete snapshot;
  const double dropped = copying.nsecsElapsed() / 1e6;
  // A keystroke's edit every 50 ms for 10 s, and a timer every millisecond
  // that notes the longest gap between its ticks: how long the window could
  // not answer.
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0, edits = 0;
  // The window thread's own processor time: a gap the machine's other work
  // made, by taking the processor away, is not the program's.
  const auto threadTime = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  qint64 lastBusy = 0, longestBusy = 0;
  double longestEdit = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
    const qint64 busy = threadTime();
    longestBusy = std::max(longestBusy, busy - lastBusy);
    lastBusy = busy;
  });
  QTimer typing;
  QObject::connect(&typing, &QTimer::timeout, [&] {
    QElapsedTimer edit;
    edit.start();
    model->setData(model->index(static_cast<int>(edits * 7919 % model->rowCount()), length),
                   QString::number(edits % 50 + 1));
    longestEdit = std::max(longestEdit, edit.nsecsElapsed() / 1e6);
    ++edits;
  });
  last = clock.nsecsElapsed();
  lastBusy = threadTime();
  tick.start(1);
  typing.start(50);
  QEventLoop typed;
  QTimer::singleShot(10000, &typed, &QEventLoop::quit);
  typed.exec();
  const QStringList copies =
      QDir(tarvalin::Recovery::Folder()).entryList({"sheet-*.csv"}, QDir::Files);
  std::printf("lines %d, %lld edits in 10 s, %lld copies\n", model->rowCount(), edits,
              static_cast<long long>(copies.size()));
  std::printf("longest wait of the window %.1f ms (its thread's processor time %.1f ms)\n",
              longest / 1e6, longestBusy / 1e6);
  std::printf("longest edit %.1f ms\n", longestEdit);
  std::printf("the copy an autosave writes from taken in %.1f ms, dropped in %.1f ms\n", copied,
              dropped);
  return copies.isEmpty() ? 1 : 0;
}

// The kilobytes /proc/self/status gives for a field (VmRSS, VmHWM).
long Kilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Starts the peak anew (Linux: writing 5 to clear_refs).
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

int Memory(const char* path) {
  const long bare = Kilobytes("VmRSS");
  tarvalin::SheetWindow sheet;
  if (!OpenShown(sheet, path)) return 1;
  const long opened = Kilobytes("VmHWM");
  const long held = Kilobytes("VmRSS");
  // The 清单 tab clicked once, as a user looks at the bill: it is made then,
  // and kept up to date from then on.
  auto* bill = sheet.findChild<QDockWidget*>("BillPane");
  if (bill == nullptr) return 1;
  bill->raise();
  QApplication::processEvents();
  QApplication::processEvents();
  const long billed = Kilobytes("VmRSS");
  if (auto* summary = sheet.findChild<QDockWidget*>("SummaryPane")) summary->raise();
  QApplication::processEvents();
  ResetPeak();
  const Took save = Time([&] { sheet.Save(); });
  const long saving = Kilobytes("VmHWM");
  const double lines = static_cast<double>(sheet.Document().RowCount());
  std::printf("lines %.0f; the program before the list %.0f MB\n", lines, bare / 1024.0);
  std::printf("held %.0f MB (%.0f bytes a line above the program), peak opening %.0f MB\n",
              held / 1024.0, (held - bare) * 1024.0 / lines, opened / 1024.0);
  std::printf("held once the 清单 was shown %.0f MB (%.0f bytes a line above the program)\n",
              billed / 1024.0, (billed - bare) * 1024.0 / lines);
  std::printf("peak saving %.0f MB, save %.0f ms (processor %.0f ms)\n", saving / 1024.0, save.wall,
              save.cpu);
  // Sorted by diameter, as a click on its header does.
  ResetPeak();
  const int diameter = sheet.Document().IndexOf(linelist::Column::Diameter);
  const Took sort = Time([&] { sheet.Model()->SortLines(diameter, false); });
  const long sorting = Kilobytes("VmHWM");
  std::printf("peak sorting by diameter %.0f MB, sort %.0f ms (processor %.0f ms)\n",
              sorting / 1024.0, sort.wall, sort.cpu);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "open") return Open(argv[2]);
  if (mode == "commands") return Commands(argv[2]);
  if (mode == "autosave") return Autosave(argv[2]);
  if (mode == "memory") return Memory(argv[2]);
  std::fputs("usage: sheet_bench open|commands|autosave|memory FILE.csv\n", stderr);
  return 2;
}
