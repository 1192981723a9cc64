#include "takeoff/Recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#include "linelist/document/document.h"
#include "linelist/file/writers.h"
#include "ui/Lock.h"

namespace tarvalin {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Through the program's one checked writer; the folder is the user's alone,
// so the file is no one else's to see before it is made private.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  try {
    linelist::WriteWhole(QFile::encodeName(path).toStdString(),
                         std::string_view(bytes.constData(), bytes.size()));
  } catch (const std::exception&) {
    return false;
  }
  return QFile::setPermissions(path, kOwnerOnly);
}

// The summary the next start lists a copy by.
QByteArray Summary(const QString& origin, const std::string& stamp, std::size_t lines) {
  return origin.toUtf8() + "\n" + QByteArray::fromStdString(stamp) + "\n" +
         QByteArray::number(qulonglong(lines));
}

// The folder, made private to the user; false when it cannot be had.
bool MakeFolder() {
  const QString folder = Recovery::Folder();
  return QDir().mkpath(folder) && QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
}

// Takes the lock of a copy whose program has ended.
std::unique_ptr<QLockFile> LockAbandoned(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  if (!TakeLock(*lock)) return nullptr;
  QFile::setPermissions(path, kOwnerOnly);
  return lock;
}

}  // namespace

QString Recovery::Folder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return data + "/recovery";
}

// Joined, not put into placeholders: a folder may hold a '%' and a digit
// (a user named "h%3x"), which a later arg() would take for its own.
Recovery::Recovery()
    : base_(Folder() + "/sheet-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + "-" +
            QString::number(QCoreApplication::applicationPid()) + "-" +
            QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0')) {}

Recovery::~Recovery() {
  Stop();
}

bool Recovery::Lock() {
  if (lock_) return true;
  if (!MakeFolder()) return false;
  lock_ = std::make_unique<QLockFile>(base_ + ".lock");
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  QFile::setPermissions(base_ + ".lock", kOwnerOnly);
  return true;
}

bool Recovery::Write(const std::string& csv, const QString& origin, const std::string& stamp,
                     std::size_t lines) {
  Stop();  // what this writes is newer
  if (!Lock() || !MakeFolder()) return false;
  return WriteWhole(base_ + ".path", Summary(origin, stamp, lines)) &&
         WriteWhole(base_ + ".csv", QByteArray::fromStdString(csv));
}

bool Recovery::Start(linelist::Document snapshot, const QString& origin, const std::string& stamp) {
  if (Busy() || !Lock() || !MakeFolder()) return false;
  Finished();
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const std::size_t lines = snapshot.RowCount();
  job_ = std::async(std::launch::async, [base = base_, taken = std::move(snapshot),
                                         meta = Summary(origin, stamp, lines),
                                         stop = stop_]() mutable {
    // Let go of on this thread, not by the window's when it takes the result.
    const linelist::Document document = std::move(taken);
    const std::optional<std::string> csv = document.CsvText([&](double) { return !stop->load(); });
    if (!csv) return true;  // given up: the sheet removes the copy
    const QByteArray bytes =
        QByteArray::fromRawData(csv->data(), static_cast<qsizetype>(csv->size()));
    return WriteWhole(base + ".path", meta) && WriteWhole(base + ".csv", bytes);
  });
  return true;
}

bool Recovery::Busy() const {
  return job_.valid() && job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool Recovery::Finished() {
  return !job_.valid() || job_.get();
}

void Recovery::Stop() {
  if (!job_.valid()) return;
  stop_->store(true);
  job_.wait();
  job_ = {};
}

void Recovery::Remove() {
  Stop();
  QFile::remove(base_ + ".csv");
  QFile::remove(base_ + ".path");
}

std::vector<Recovery::Left> Recovery::LeftBehind() {
  std::vector<Left> found;
  const QDir folder(Folder());
  if (!folder.exists()) return found;
  for (const QFileInfo& info : folder.entryInfoList({"sheet-*.csv"}, QDir::Files)) {
    const QString base = info.absolutePath() + "/" + info.completeBaseName();
    // A lock held means that program is running, or another is offering it.
    std::unique_ptr<QLockFile> lock = LockAbandoned(base + ".lock");
    if (!lock) continue;
    Left left{info.absoluteFilePath(), QString(),    std::string(),
              info.lastModified(),     std::nullopt, std::move(lock)};
    // The summary alone: a copy is read only when it is chosen.
    QFile meta(base + ".path");
    if (meta.open(QIODevice::ReadOnly)) {
      const QList<QByteArray> lines = meta.read(64 * 1024).split('\n');
      left.origin = QString::fromUtf8(lines.value(0));
      left.stamp = lines.value(1).toStdString();
      bool counted = false;
      const qulonglong count = lines.value(2).toULongLong(&counted);
      if (counted) left.lines = count;
    }
    found.push_back(std::move(left));
  }
  std::sort(found.begin(), found.end(),
            [](const Left& a, const Left& b) { return a.when > b.when; });
  return found;
}

void Recovery::Forget(Left left) {
  const QString base = left.csvPath.chopped(4);
  QFile::remove(left.csvPath);
  QFile::remove(base + ".path");
  // The lock goes last, with the Left.
}

void Recovery::Adopt(Left left) {
  Remove();  // stops a copy being written under the old name
  base_ = left.csvPath.chopped(4);
  lock_ = std::move(left.lock);
}

}  // namespace tarvalin
