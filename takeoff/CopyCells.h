#pragma once

#include <functional>
#include <string>

#include "ui/Guard.h"

class QObject;
class QPushButton;
class QTableView;

namespace tarvalin {

// Ctrl+C in table and a click of button put the cells made by cells() on the
// clipboard, as tab-separated text; a failure is told through refuse.
void CopyAsCells(QTableView* table, QPushButton* button, QObject* context,
                 std::function<std::string()> cells, Tell refuse);

}  // namespace tarvalin
