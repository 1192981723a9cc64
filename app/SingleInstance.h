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

  // Asks the program running in folder to close as its user would close it:
  // it asks first about work not saved, and the user may still keep it open.
  // True when it took the request or none runs; false when none took it.
  static bool AskToQuit(const QString& folder,
                        std::chrono::milliseconds wait = std::chrono::seconds(3));

  // Where in folder the lock and the inbox are.
  static QString LockOf(const QString& folder);
  static QString InboxOf(const QString& folder);

 signals:
  // A later start's files, absolute, in its order; empty: show the windows.
  void Requested(const QStringList& files);
  // A program updating or removing this one asks it to close.
  void QuitRequested();

 private:
  bool MakeInbox();
  bool Lock();
  // Leaves request in the inbox and waits for the running program to take it.
  enum class Sent { Taken, Withdrawn, Unsent };
  Sent Send(const QByteArray& request);
  void Watch();
  void TakeRequests();
  // What a request asks; nothing for a request that is not one of ours.
  struct Request {
    bool quit = false;
    QStringList files;
  };
  static std::optional<Request> Read(const QByteArray& bytes);

  QString folder_, inbox_;
  std::chrono::milliseconds wait_;
  QLockFile lock_;
  // Made by the first start alone.
  std::unique_ptr<QFileSystemWatcher> watcher_;
  std::unique_ptr<QTimer> poll_;
};

}  // namespace tarvalin
