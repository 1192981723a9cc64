#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QSysInfo>
#include <QThread>

#include "linelist/file/writers.h"
#include "platform/platform.h"
#include "ui/Lock.h"

namespace tarvalin {

namespace {

using namespace std::chrono_literals;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The first line of every request: anything else in the inbox is not ours.
const QByteArray kHeader = "tarvalin open\n";
// The whole of a request to close.
const QByteArray kQuit = "tarvalin quit\n";
// Far more than any list of paths a start is given.
constexpr qint64 kMostBytes = 64 * 1024;
// A start waits a few seconds at most; a request older than this was left by
// one that was killed while waiting, and opening it now would surprise.
constexpr auto kOrphaned = 60s;
// How often the inbox is looked at besides what the watcher reports.
constexpr auto kPoll = 1s;
// How often a waiting start looks whether its request was taken.
constexpr auto kLook = 20ms;

bool MakePrivateFolder(const QString& folder) {
  return QDir().mkpath(folder) && QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
}

}  // namespace

SingleInstance::SingleInstance(QString folder, std::chrono::milliseconds wait)
    : folder_(std::move(folder)),
      inbox_(InboxOf(folder_)),
      wait_(wait),
      // Qt's stale-lock check stays on: a lock whose process is gone, or has
      // become another program, is taken over.
      lock_(LockOf(folder_)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::UserFolder() {
  // One folder per desktop session: the runtime folder is the user's, not
  // the session's, and without one the data folder is shared by every
  // display the user is logged in on. A file started on one display must
  // not open in a window on another.
  QString session;
  for (const char c : platform::DesktopSession()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    session +=
        plain ? QString(QChar(c))
              : "_" + QString::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
  }
  const QString name = session.isEmpty() ? "/instance" : "/instance-" + session;
  // Windows has no session folder; Qt's runtime location there is the home
  // folder, whatever XDG_RUNTIME_DIR Wine or MSYS pass on.
  if (QSysInfo::productType() != "windows" && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/tarvalin" + name;
  }
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + name;
}

QString SingleInstance::LockOf(const QString& folder) {
  return folder + "/running.lock";
}

QString SingleInstance::InboxOf(const QString& folder) {
  return folder + "/inbox";
}

bool SingleInstance::MakeInbox() {
  // A cleaner may have removed it, or something else taken its name.
  const QFileInfo inbox(inbox_);
  if (inbox.isSymLink() || (inbox.exists() && !inbox.isDir())) QFile::remove(inbox_);
  return MakePrivateFolder(folder_) && MakePrivateFolder(inbox_);
}

bool SingleInstance::Lock() {
  if (!MakeInbox()) return false;
  if (!TakeLock(lock_)) return false;
  QFile::setPermissions(LockOf(folder_), kOwnerOnly);
  return true;
}

SingleInstance::Start SingleInstance::Begin(const QStringList& files) {
  if (Lock()) {
    Watch();
    return Start::First;
  }
  // No folder or lock to be had at all: nobody else can be reached either.
  if (lock_.error() != QLockFile::LockFailedError) return Start::Alone;

  QByteArray request = kHeader;
  for (const QString& file : files) {
    const QString path = QFileInfo(file).absoluteFilePath();
    // One path a line: a name with a line break in it cannot be sent.
    if (path.contains('\n') || path.contains('\r')) return Start::Alone;
    request += path.toUtf8() + '\n';
  }
  if (request.size() > kMostBytes) return Start::Alone;

  qint64 pid = 0;
  QString host, application;
  if (lock_.getLockInfo(&pid, &host, &application)) platform::LetTakeForeground(pid);

  switch (Send(request)) {
    case Sent::Taken:
      return Start::HandedOver;
    case Sent::Withdrawn:
      // The running one may have just ended, leaving the lock to be had.
      if (!Lock()) return Start::Alone;
      Watch();
      return Start::First;
    case Sent::Unsent:
      break;
  }
  return Start::Alone;
}

bool SingleInstance::AskToQuit(const QString& folder, std::chrono::milliseconds wait) {
  SingleInstance asking(folder, wait);
  // The lock to be had: nobody runs (and nobody could be reached without it).
  if (asking.Lock()) return true;
  if (asking.lock_.error() != QLockFile::LockFailedError) return true;
  return asking.Send(kQuit) == Sent::Taken;
}

SingleInstance::Sent SingleInstance::Send(const QByteArray& request) {
  // Joined, not put into placeholders, which a '%' in the folder would take.
  const QString name =
      inbox_ + "/" + QString::number(QCoreApplication::applicationPid()) + "-" +
      QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0') +
      ".request";
  if (!MakeInbox()) return Sent::Unsent;
  try {
    linelist::WriteWhole(QFile::encodeName(name).toStdString(), request.toStdString());
  } catch (const std::exception&) {
    return Sent::Unsent;
  }

  // Taking a request is removing it, and a start that stops waiting withdraws
  // its request the same way: of the two removals only one succeeds, so the
  // request is served once. Windows refuses to remove a file someone is
  // reading, hence the second's moment of grace.
  const QDeadlineTimer taken(wait_);
  const QDeadlineTimer withdrawn(wait_ + 1s);
  while (QFileInfo::exists(name)) {
    if (taken.hasExpired()) {
      if (QFile::remove(name)) return Sent::Withdrawn;
      if (withdrawn.hasExpired()) return Sent::Unsent;
    }
    QThread::msleep(kLook.count());
  }
  return Sent::Taken;
}

void SingleInstance::Watch() {
  watcher_ = std::make_unique<QFileSystemWatcher>(QStringList{inbox_});
  connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this,
          &SingleInstance::TakeRequests);
  // Watchers miss changes on some file systems, and under Wine.
  poll_ = std::make_unique<QTimer>();
  poll_->setInterval(kPoll);
  connect(poll_.get(), &QTimer::timeout, this, &SingleInstance::TakeRequests);
  poll_->start();
  // What came before the watcher started.
  QTimer::singleShot(0, this, &SingleInstance::TakeRequests);
}

void SingleInstance::TakeRequests() {
  // An inbox gone or replaced is made again, and watched again.
  if (!QFileInfo(inbox_).isDir() || QFileInfo(inbox_).isSymLink()) MakeInbox();
  if (watcher_ && !watcher_->directories().contains(inbox_)) watcher_->addPath(inbox_);
  const QDateTime orphaned = QDateTime::currentDateTimeUtc().addSecs(-kOrphaned.count());
  QList<Request> requests;
  // Oldest first: the order the starts came in.
  for (const QFileInfo& info : QDir(inbox_).entryInfoList(
           {"*.request"}, QDir::Files | QDir::NoSymLinks, QDir::Time | QDir::Reversed)) {
    const bool old = info.lastModified() < orphaned;  // asked before it goes
    QByteArray bytes;
    {
      QFile in(info.filePath());
      if (!in.open(QIODevice::ReadOnly)) continue;
      bytes = in.read(kMostBytes + 1);
    }
    if (!QFile::remove(info.filePath())) continue;  // withdrawn meanwhile
    if (old) continue;
    if (std::optional<Request> request = Read(bytes)) requests.append(*request);
  }
  // After the loop: opening a file may ask a question, whose own event loop
  // comes back here.
  for (const Request& request : requests) {
    if (request.quit) {
      emit QuitRequested();
    } else {
      emit Requested(request.files);
    }
  }
}

std::optional<SingleInstance::Request> SingleInstance::Read(const QByteArray& bytes) {
  if (bytes == kQuit) return Request{true, {}};
  if (bytes.size() > kMostBytes || !bytes.startsWith(kHeader) || !bytes.endsWith('\n') ||
      bytes.contains('\0')) {
    return std::nullopt;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(bytes.mid(kHeader.size()));
  if (utf8.hasError()) return std::nullopt;
  QStringList files = text.split('\n');
  files.removeLast();  // what follows the last line break
  for (const QString& file : files) {
    if (file.isEmpty() || file.contains('\r') || !QDir::isAbsolutePath(file)) return std::nullopt;
  }
  return Request{false, files};
}

}  // namespace tarvalin
