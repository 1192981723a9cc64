#include "calculator/Toolkit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <algorithm>

namespace tarvalin {

namespace {
// What a sizeable window frame with its caption adds to the client area.
const QSize kFrame{8, 33};
}  // namespace

namespace colors {
QColor ButtonFace() {
  return QApplication::palette().color(QPalette::Button);
}
QColor WindowBackground() {
  return QApplication::palette().color(QPalette::Base);
}
QColor TooltipBackground() {
  return QApplication::palette().color(QPalette::ToolTipBase);
}
}  // namespace colors

QFont SansSerifFont(int pixelHeight) {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "AR PL UKai CN"});
  font.setPixelSize(pixelHeight);
  return font;
}

QFont KaiFont(int pixelHeight) {
  QFont font;
  // fontconfig knows no KaiTi alias, so the Linux Kai face is named as well.
  font.setFamilies({"楷体_GB2312", "KaiTi_GB2312", "KaiTi", "AR PL UKai CN", "AR PL UKai TW"});
  font.setPixelSize(pixelHeight);
  return font;
}

void SetBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(widget->backgroundRole(), color);
  widget->setPalette(palette);
  // Edits paint their own box; other controls fill their background only when asked.
  if (!qobject_cast<QLineEdit*>(widget)) widget->setAutoFillBackground(true);
}

void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(widget->foregroundRole(), color);
  // Styles draw the captions of buttons and labels in the window text colour.
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

QColor Background(const QWidget* widget) {
  return widget->palette().color(widget->backgroundRole());
}
QColor TextColor(const QWidget* widget) {
  return widget->palette().color(widget->foregroundRole());
}

void SetUpWindow(QWidget* window, const char* name, const QString& caption, const QFont& font,
                 QRect outer) {
  window->setObjectName(name);
  window->setWindowTitle(caption);
  window->setFont(font);
  // Qt places the frame but sizes the client area: take off a sizeable
  // frame's borders and caption.
  window->resize(outer.width() - kFrame.width(), outer.height() - kFrame.height());
  // Designed for a 96 DPI screen: at a larger scale, or on a small screen,
  // the designed place can put the window's buttons beyond the screen's edge.
  QScreen* screen = QGuiApplication::screenAt(outer.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  window->move(screen != nullptr ? PlaceInside(outer, screen->availableGeometry())
                                 : outer.topLeft());
}

// PlaceInside lives in ui/Placement.cpp with the sheet's placement rules.

QPixmap ResourcePng(const QString& path) {
  QImageReader reader(path, "PNG");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace tarvalin
