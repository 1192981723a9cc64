#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace tarvalin {

// Where a window's frame goes so that it lies inside the screen's available
// area: moved as little as possible, never resized. A frame larger than the
// area keeps its top-left corner, with the title bar, on the screen.
QPoint PlaceInside(QRect frame, QRect available);

// A frame made no larger than the available area, then placed inside it.
QRect FitInside(QRect frame, QRect available);

// The frame a window first opens in when none was kept: most of the available
// area, as a document window on a desktop takes it, never smaller than least
// unless the area is; centred in it.
QRect FirstFrame(QSize least, QRect available);

// Gives a window, before it is shown, the size and place it had when it was
// last kept under key, or its FirstFrame where none was kept; either way
// inside the available area of the screen it is on.
void RestorePlacement(QWidget* window, const QString& key, QSize least);
// Keeps a window's size and place (its normal ones, when maximized) under key.
void KeepPlacement(const QWidget* window, const QString& key);

}  // namespace tarvalin
