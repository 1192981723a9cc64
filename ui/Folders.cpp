#include "ui/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "ui/Settings.h"

namespace tarvalin {

namespace {

const char* const kLastFolderKey = "files/lastFolder";

bool IsProgramFolder(const QString& folder) {
  return QFileInfo(folder).canonicalFilePath() ==
         QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
}

}  // namespace

QString StartingFolder() {
  const QString last = UserSettings().value(kLastFolderKey).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir() && !IsProgramFolder(last)) return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // A home without Documents: the home folder, still the user's own.
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberFolderOf(const QString& file) {
  const QString folder = QFileInfo(file).absolutePath();
  if (IsProgramFolder(folder)) return;
  UserSettings().setValue(kLastFolderKey, folder);
}

}  // namespace tarvalin
