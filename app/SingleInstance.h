#pragma once

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace tarvalin {

// One calculator per user session. The first start holds a lock in a folder
// of the user's own and watches an inbox beside it; a later start leaves its
// files there as a request and ends once the first has taken it. A request
// nobody takes within a few seconds (the first hangs or has just ended) is
// withdrawn and the later start goes on as a program of its own.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // folder is made when missing, private to the user.
  explicit SingleInstance(QString folder, std::chrono::milliseconds wait = std::chrono::seconds(3));
  ~SingleInstance() override;

  // The folder for this user's session: the session's runtime folder where
  // the desktop keeps one, else the user's local data.
  static QString UserFolder();

  enum class Start {
    First,       // this program is the one; Requested follows for later starts
    HandedOver,  // the running one took the files: this program has done its part
    Alone,       // no running one took them: this program opens them itself
  };
  // files: absolute or relative paths to open; none asks the running program
  // to show itself.
  Start Begin(const QStringList& files);

  // Where in folder the lock and the inbox are.
  static QString LockOf(const QString& folder);
  static QString InboxOf(const QString& folder);

 signals:
  // A later start's files, absolute, in its order; empty: show the windows.
  void Requested(const QStringList& files);

 private:
  bool MakeInbox();
  bool Lock();
  void Watch();
  void TakeRequests();
  // The request's files; nothing for a request that is not one of ours.
  static std::optional<QStringList> Read(const QByteArray& bytes);

  QString folder_, inbox_;
  std::chrono::milliseconds wait_;
  QLockFile lock_;
  // Made by the first start alone.
  std::unique_ptr<QFileSystemWatcher> watcher_;
  std::unique_ptr<QTimer> poll_;
};

}  // namespace tarvalin
