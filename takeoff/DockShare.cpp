#include "takeoff/DockShare.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "ui/Settings.h"

namespace tarvalin {

namespace {

constexpr double kFirstShare = 1.0 / 3;

}  // namespace

DockShare::DockShare(QMainWindow* window, std::vector<QDockWidget*> docks, const QString& key)
    : QObject(window), window_(window), docks_(std::move(docks)), key_(key) {
  bool read = false;
  const double kept = UserSettings().value(key_ + "/docks").toDouble(&read);
  // A share from a damaged setting would hide the sheet or the docks.
  share_ = read && std::isfinite(kept) && kept > 0 ? std::clamp(kept, 0.05, 0.9) : kFirstShare;
  window_->installEventFilter(this);
}

void DockShare::Keep() const {
  UserSettings().setValue(key_ + "/docks", share_);
}

QDockWidget* DockShare::Shown() const {
  // The other docks of a tab group stay visible, out of the window.
  for (QDockWidget* dock : docks_) {
    if (dock->isVisible() && !dock->isFloating() && window_->rect().intersects(dock->geometry())) {
      return dock;
    }
  }
  return nullptr;
}

void DockShare::Follow() {
  QDockWidget* dock = Shown();
  if (dock == nullptr) return;
  // The size asked for is the dock area's, the tabs of tabbed docks below
  // the dock included.
  int tabs = 0;
  for (const QTabBar* bar : window_->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
    if (bar->isVisible() && bar->geometry().top() > dock->geometry().top()) tabs += bar->height();
  }
  const int height = static_cast<int>(std::lround(share_ * window_->height())) + tabs;
  // Laid out with the window's new size, which comes next.
  window_->resizeDocks({dock}, {height}, Qt::Vertical);
}

bool DockShare::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
      Follow();
      break;
    // The edge between the sheet and the docks is the window's own: it is
    // dragged with a button held on the window, and Qt moves it on a timer.
    case QEvent::MouseButtonPress:
      if (const QDockWidget* dock = Shown()) pressedAt_ = dock->height();
      break;
    case QEvent::MouseButtonRelease:
      QTimer::singleShot(0, this, [this] {
        const QDockWidget* dock = Shown();
        if (dock != nullptr && dock->height() != pressedAt_ && window_->height() > 0) {
          share_ = static_cast<double>(dock->height()) / window_->height();
        }
        pressedAt_ = -1;
      });
      break;
    default:
      break;
  }
  return false;
}

}  // namespace tarvalin
