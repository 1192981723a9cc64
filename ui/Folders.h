#pragma once

#include <QString>

// Where a file dialog starts: the folder the user last opened or saved a file
// in, else Documents. Never the program's own folder, where a shortcut starts
// the program on Windows and a bare file name would land among its DLLs.
namespace tarvalin {

QString StartingFolder();
// After a file was opened or written: its folder is where the next dialog starts.
void RememberFolderOf(const QString& file);

}  // namespace tarvalin
