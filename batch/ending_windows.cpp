#include <windows.h>

#include "batch/ending.h"
#include "linelist/file/writers.h"

namespace batch {

namespace {

// Runs on a thread of its own when Ctrl+C, Ctrl+Break or closing the console
// ends the program; the default handler that runs next ends the process. The
// output is open shared for deletion, so it can be removed while written.
BOOL WINAPI RemovePending(DWORD) {
  if (const char* temporary = linelist::PendingTemporary()) DeleteFileA(temporary);
  return FALSE;
}

}  // namespace

// Names are UTF-8, the program's code page (its manifest), so the narrow
// DeleteFileA takes them as they are.
void RemoveOutputWhenEnded() {
  SetConsoleCtrlHandler(RemovePending, TRUE);
}

}  // namespace batch
