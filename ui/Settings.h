#pragma once

#include <QSettings>

// The one place the program keeps what it remembers between runs (recent
// files, window places, page setup, column choices): every window asks here.
namespace tarvalin {

QSettings UserSettings();

}  // namespace tarvalin
