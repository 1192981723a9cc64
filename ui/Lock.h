#pragma once

#include <QLockFile>

namespace tarvalin {

// Takes lock now, as QLockFile::tryLock(0) does, and also takes over a lock
// that names this very process: an earlier program with the same id (in a
// container, or before a restart) left it, and Qt would take it for ours.
// The system's lock on the file refuses that while a live holder has it.
bool TakeLock(QLockFile& lock);

}  // namespace tarvalin
