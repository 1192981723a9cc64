#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace linelist {
class Document;
}

namespace tarvalin {

// The autosaved copy of a modified sheet, in the user's data folder (0700, its
// files 0600). Each sheet writes a copy under a name of its own (time, process
// and a random part, so a process id that comes back after a restart names
// nothing old) and holds a lock beside it while it runs; a copy whose lock
// nobody holds was left by a program that did not end normally.
class Recovery {
 public:
  Recovery();
  ~Recovery();
  Recovery(const Recovery&) = delete;
  Recovery& operator=(const Recovery&) = delete;

  // Writes the sheet's text whole, with a summary beside it: the file it came
  // from (may be empty), that file's stamp (linelist::StampText) and the
  // number of lines, which the next start lists without reading the copy.
  // False when it could not.
  bool Write(const std::string& csv, const QString& origin, const std::string& stamp,
             std::size_t lines);
  // The same on a worker thread, from a copy of the document the sheet no
  // longer changes, so typing never waits for it. False when it cannot
  // start: the lock or the folder cannot be had, or the last copy is still
  // being written (Busy).
  bool Start(linelist::Document snapshot, const QString& origin, const std::string& stamp);
  bool Busy() const;
  // Whether the copy last started was written; waits for it if need be.
  // True when none was started since last asked.
  bool Finished();
  // The sheet was saved or discarded: nothing left to recover. A copy being
  // written is given up first.
  void Remove();

  // A copy left behind, locked by this program while it holds this.
  struct Left {
    QString csvPath;
    QString origin;
    std::string stamp;  // empty when the copy kept none
    QDateTime when;
    std::optional<std::size_t> lines;  // none in a summary of an earlier version
    std::unique_ptr<QLockFile> lock;
  };
  // Copies left by programs that were killed, newest first. Copies of running
  // programs, and copies another program is offering now, are not among them.
  static std::vector<Left> LeftBehind();
  // Deletes a copy the user discarded.
  static void Forget(Left left);
  // Makes a restored copy this sheet's own: later writes replace it and
  // Remove deletes it. Any copy of its own goes first.
  void Adopt(Left left);

  static QString Folder();

 private:
  bool Lock();
  // Gives up the copy being written, if any, and waits for its thread.
  void Stop();

  QString base_;
  std::unique_ptr<QLockFile> lock_;
  std::future<bool> job_;
  std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace tarvalin
