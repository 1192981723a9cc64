#pragma once

#include <QMap>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

class QTemporaryDir;

// The one place the program keeps what it remembers between runs (recent
// files, window places, page setup, column choices): every window asks here.
namespace tarvalin {

// The user's settings as they are on disk when it is made; what is set is
// written when it goes (or by Write). Writing never waits: Qt's own writer
// waits for ever for a lock beside the file that it cannot take (a full disk
// leaves one empty under Windows), so Qt writes the settings in a folder of
// this program's own, under a name never used before, and the file is put in
// place by the program's one checked writer, whole or not at all.
class Settings {
 public:
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  QVariant value(const QString& key, const QVariant& fallback = {}) const;
  bool contains(const QString& key) const;
  void setValue(const QString& key, const QVariant& value);
  void beginGroup(const QString& prefix);
  void endGroup();

  // Writes what was set over the file as it is now; false when it could not
  // be written (the file is then as it was). Nothing to write is no failure.
  bool Write();

  // The file the settings are kept in.
  static QString FileName();

 private:
  QString Key(const QString& key) const;  // with the group

  std::unique_ptr<QTemporaryDir> scratch_;
  std::unique_ptr<QSettings> settings_;  // read, never written
  QString group_;
  QMap<QString, QVariant> changes_;  // by whole key
  int writes_ = 0;
};

// Made once per use: hold it no longer than needed.
Settings UserSettings();

}  // namespace tarvalin
