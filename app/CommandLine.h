#pragma once

#include <QStringList>

// tarvalin --pdf OUT.pdf FILE.csv and tarvalin --xlsx OUT.xlsx FILE.csv: a line
// list's calculation sheet or workbook written without a window, for scripts
// and machines with no desktop.
namespace tarvalin {

// Whether the program's first argument asks for a file instead of windows.
bool AsksForFile(int argc, char** argv);

// Reads the list and writes the file the arguments name (the program's name
// first). Returns the exit status: 0 when written; otherwise nothing is
// written and standard error says why.
int WriteRequestedFile(const QStringList& arguments);

}  // namespace tarvalin
