#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QDockWidget;
class QMainWindow;

namespace tarvalin {

// Keeps a main window's docks below its centre at a share of its height as
// the window is resized or maximized: a third at first, and whatever share
// the user gives them by dragging their edge from then on (kept under key
// with the window's placement, for the next time).
class DockShare : public QObject {
 public:
  // docks: those that share the bottom area, tabbed or not.
  DockShare(QMainWindow* window, std::vector<QDockWidget*> docks, const QString& key);
  // The docks' height as a share of the window's.
  double Share() const { return share_; }
  // Keeps the share the user last gave, for the next window.
  void Keep() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The dock shown in the bottom area, if any.
  QDockWidget* Shown() const;
  void Follow();

  QMainWindow* window_;
  std::vector<QDockWidget*> docks_;
  QString key_;
  double share_;
  int pressedAt_ = -1;  // the dock's height when a button went down on the window
};

}  // namespace tarvalin
