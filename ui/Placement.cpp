#include "ui/Placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui/Settings.h"

namespace tarvalin {

namespace {

// A sizeable frame's borders and caption, before the window manager has told
// the window its own.
const QMargins kUsualFrame{4, 29, 4, 4};

// The share of the available area a first window takes, in tenths.
constexpr int kFirstShare = 9;

QRect Available(const QRect& frame) {
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : frame;
}

}  // namespace

QPoint PlaceInside(QRect frame, QRect available) {
  const int x =
      std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
  const int y =
      std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
  return {x, y};
}

QRect FitInside(QRect frame, QRect available) {
  frame.setSize(frame.size().boundedTo(available.size()));
  frame.moveTopLeft(PlaceInside(frame, available));
  return frame;
}

QRect FirstFrame(QSize least, QRect available) {
  const QSize share(available.width() * kFirstShare / 10, available.height() * kFirstShare / 10);
  QRect frame({}, share.expandedTo(least).boundedTo(available.size()));
  frame.moveCenter(available.center());
  return frame;
}

void RestorePlacement(QWidget* window, const QString& key, QSize least) {
  Settings settings = UserSettings();
  const QVariant keptAt = settings.value(key + "/pos");
  const QSize keptSize = settings.value(key + "/size").toSize();
  const bool kept = keptAt.isValid() && keptSize.isValid();
  // Qt moves a window by its frame and sizes it by its client area.
  const QSize frameExtra(kUsualFrame.left() + kUsualFrame.right(),
                         kUsualFrame.top() + kUsualFrame.bottom());
  QRect fitted;
  if (kept) {
    const QRect frame(keptAt.toPoint(), keptSize + frameExtra);
    fitted = FitInside(frame, Available(frame));
  } else {
    QScreen* screen = window->screen();
    fitted =
        FirstFrame(least + frameExtra, screen != nullptr ? screen->availableGeometry()
                                                         : Available(QRect(window->pos(), least)));
  }
  window->resize(fitted.size() - frameExtra);
  window->move(fitted.topLeft());
  if (settings.value(key + "/maximized", false).toBool()) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  }
}

void KeepPlacement(const QWidget* window, const QString& key) {
  Settings settings = UserSettings();
  const bool maximized = window->isMaximized() || window->isFullScreen();
  const QRect normal = window->normalGeometry();
  settings.setValue(
      key + "/pos",
      maximized ? normal.topLeft() - QPoint(kUsualFrame.left(), kUsualFrame.top()) : window->pos());
  settings.setValue(key + "/size", maximized ? normal.size() : window->size());
  settings.setValue(key + "/maximized", window->isMaximized());
}

}  // namespace tarvalin
