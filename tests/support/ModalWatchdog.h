#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

// A modal dialog left open fails the test that left it, instead of hanging
// every test after it: the window tests' main (GuiTestMain.cpp) closes it.
namespace support {

inline constexpr char kWorkedByTest[] = "tarvalinWorkedByTest";

// While one lives, dialog is the test's own to work (the seam for dialogs
// handed it over): open as long as the test keeps it, not a stray.
class WorkedByTest {
 public:
  explicit WorkedByTest(QWidget& dialog) : dialog_(&dialog) {
    dialog.setProperty(kWorkedByTest, true);
  }
  ~WorkedByTest() {
    if (dialog_) dialog_->setProperty(kWorkedByTest, QVariant());
  }
  WorkedByTest(const WorkedByTest&) = delete;
  WorkedByTest& operator=(const WorkedByTest&) = delete;

 private:
  QPointer<QWidget> dialog_;
};

}  // namespace support
