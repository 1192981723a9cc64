#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

#include "calculator/Controls.h"
#include "calculator/Messages.h"

// The small set of toolkit services the windows are written against: the
// controls (Controls.h), notices and the application's error handler
// (Messages.h), and here the colours, fonts and window set-up they share.
namespace tarvalin {

namespace colors {
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kRed{255, 0, 0};
inline const QColor kYellow{255, 255, 0};
inline const QColor kBlack{0, 0, 0};
inline const QColor kGray{128, 128, 128};
// The classic desktop background; Qt has no system colour for it.
inline const QColor kDesktop{58, 110, 165};
QColor ButtonFace();
QColor WindowBackground();
QColor TooltipBackground();
}  // namespace colors

// "MS Sans Serif" and the Kai face, with fallbacks that exist on Linux.
QFont SansSerifFont(int pixelHeight);
QFont KaiFont(int pixelHeight);

void SetBackground(QWidget* widget, const QColor& color);
void SetTextColor(QWidget* widget, const QColor& color);
QColor Background(const QWidget* widget);
QColor TextColor(const QWidget* widget);

// A window's object name, caption, font, and place and outer size in pixels;
// moved, if need be, so that it opens whole on its screen.
void SetUpWindow(QWidget* window, const char* name, const QString& caption, const QFont& font,
                 QRect outer);

// Where a window's frame goes so that it lies inside the screen's available
// area: moved as little as possible, never resized. A frame larger than the
// area keeps its top-left corner, with the title bar, on the screen.
QPoint PlaceInside(QRect frame, QRect available);

// A PNG image among the resources, read by Qt's own PNG reader: otherwise Qt
// loads every image plugin to ask whether it can read the file.
QPixmap ResourcePng(const QString& path);

// Tab order as numbered: each widget after the one before it.
void ChainTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace tarvalin
