#include "takeoff/Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace tarvalin {

namespace {

bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

QString Recovery::Folder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return data + "/recovery";
}

Recovery::Recovery()
    : base_(Folder() + "/sheet-" + QString::number(QCoreApplication::applicationPid())) {}

Recovery::~Recovery() = default;

bool Recovery::Write(const std::string& csv, const QString& origin) {
  if (!lock_) {
    QDir().mkpath(Folder());
    lock_ = std::make_unique<QLockFile>(base_ + ".lock");
    if (!lock_->tryLock(0)) {
      lock_.reset();
      return false;
    }
  }
  return WriteWhole(base_ + ".path", origin.toUtf8()) &&
         WriteWhole(base_ + ".csv", QByteArray::fromStdString(csv));
}

void Recovery::Remove() {
  QFile::remove(base_ + ".csv");
  QFile::remove(base_ + ".path");
}

std::vector<Recovery::Left> Recovery::LeftBehind() {
  std::vector<Left> found;
  const QDir folder(Folder());
  if (!folder.exists()) return found;
  const QString own = "sheet-" + QString::number(QCoreApplication::applicationPid()) + ".csv";
  for (const QFileInfo& info : folder.entryInfoList({"sheet-*.csv"}, QDir::Files)) {
    if (info.fileName() == own) continue;
    const QString base = info.absolutePath() + "/" + info.completeBaseName();
    // A lock still held means that program is running: its copy is not ours.
    QLockFile lock(base + ".lock");
    if (!lock.tryLock(0)) continue;
    lock.unlock();
    QFile origin(base + ".path");
    Left left{info.absoluteFilePath(), QString(), info.lastModified()};
    if (origin.open(QIODevice::ReadOnly)) left.origin = QString::fromUtf8(origin.readAll());
    found.push_back(left);
  }
  std::sort(found.begin(), found.end(),
            [](const Left& a, const Left& b) { return a.when > b.when; });
  return found;
}

void Recovery::Forget(const Left& left) {
  const QString base = left.csvPath.chopped(4);
  QFile::remove(left.csvPath);
  QFile::remove(base + ".path");
  QFile::remove(base + ".lock");
}

}  // namespace tarvalin
