#pragma once

#include <QString>

// What the sheet's window, its files and its commands call the same things.
namespace tarvalin::sheet {

// The window's and its boxes' title, and the name of a list saved unnamed.
inline const QString kTitle = QStringLiteral("工程量清单");
// A list not saved yet, in the title bar and in the questions about it.
inline const QString kUntitled = QStringLiteral("未命名清单");
// A line list's file name ends so.
inline const QString kSuffix = QStringLiteral(".csv");
// The window's size and place, kept in the settings.
inline const QString kPlacementKey = QStringLiteral("takeoff/window");

}  // namespace tarvalin::sheet
