// The take-off sheet on a long list, offscreen, in milliseconds (wall clock
// and processor time):
//   sheet_bench open FILE      read and compute it, open it in a sheet window
//                              and draw it, then edits with the 汇总 shown
//   sheet_bench commands FILE  commands over many cells and their undo
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "linelist/document/document.h"
#include "takeoff/FindDialog.h"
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

bool OpenShown(tarvalin::SheetWindow& sheet, const char* path, Took* took = nullptr) {
  sheet.show();
  if (!QTest::qWaitForWindowExposed(&sheet)) return false;
  bool opened = false;
  const Took open = Time([&] {
    opened = sheet.OpenFile(QString::fromLocal8Bit(path));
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
  std::printf("lines %zu, 汇总 groups %zu\n", document.RowCount(), document.Summary().size());
  std::printf("read and compute %.0f ms (processor %.0f ms)\n", read.wall, read.cpu);
  std::printf("open in the sheet, shown %.0f ms (processor %.0f ms)\n", open.wall, open.cpu);

  // Edits as typed, the 汇总 shown: a length changes its group's figures, a
  // diameter moves its line to another group, often a new one.
  tarvalin::SheetModel* model = sheet.Model();
  const int rows = model->rowCount();
  constexpr int kEdits = 1000;
  const auto edits = [&](linelist::Column column, const auto& text) {
    const int at = sheet.Document().IndexOf(column);
    const Took all = Time([&] {
      for (int i = 0; i < kEdits; ++i) {
        const int row = static_cast<int>((static_cast<long long>(i) * 7919) % rows);
        model->setData(model->index(row, at), text(i));
      }
    });
    return all;
  };
  const Took length =
      edits(linelist::Column::Length, [](int i) { return QString::number(i % 50 + 1); });
  const Took diameter =
      edits(linelist::Column::Diameter, [](int i) { return QString::number(100 + i % 400); });
  std::printf("one edit of a length, 汇总 shown %.1f us (processor %.1f us)\n",
              length.wall * 1000 / kEdits, length.cpu * 1000 / kEdits);
  std::printf("one edit of a diameter, 汇总 shown %.1f us (processor %.1f us)\n",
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
  std::printf("lines %d\n", model->rowCount());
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

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "open") return Open(argv[2]);
  if (mode == "commands") return Commands(argv[2]);
  std::fputs("usage: sheet_bench open|commands FILE.csv\n", stderr);
  return 2;
}
