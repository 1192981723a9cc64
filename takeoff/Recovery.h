#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace tarvalin {

// The autosaved copy of a modified sheet, in the user's data folder. Each
// running program writes its own file and holds a lock beside it; a file whose
// lock nobody holds was left by a program that did not end normally.
class Recovery {
 public:
  Recovery();
  ~Recovery();

  // Writes the sheet's text whole, with the file it came from (may be empty).
  // Returns false when it could not be written.
  bool Write(const std::string& csv, const QString& origin);
  // The sheet was saved or discarded: nothing left to recover.
  void Remove();

  struct Left {
    QString csvPath;
    QString origin;
    QDateTime when;
  };
  // Copies left by programs that were killed, newest first.
  static std::vector<Left> LeftBehind();
  // Removes a copy once restored or turned down.
  static void Forget(const Left& left);

  static QString Folder();

 private:
  QString base_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace tarvalin
