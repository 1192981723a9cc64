#include "ui/Lock.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace tarvalin {

namespace {

// Whether a lock's machine is this one: Qt writes the host name, or on
// Windows the computer's name.
bool ThisMachine(const QString& host) {
  return host == QSysInfo::machineHostName() || host == qEnvironmentVariable("COMPUTERNAME");
}

}  // namespace

bool TakeLock(QLockFile& lock) {
  if (lock.tryLock(0)) return true;
  qint64 pid = 0;
  QString host, application;
  return lock.error() == QLockFile::LockFailedError &&
         lock.getLockInfo(&pid, &host, &application) && pid == QCoreApplication::applicationPid() &&
         ThisMachine(host) && lock.removeStaleLockFile() && lock.tryLock(0);
}

}  // namespace tarvalin
