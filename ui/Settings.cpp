#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <exception>

#include "linelist/file/writers.h"

namespace tarvalin {

namespace {

QSettings::Format Format() {
  // Windows users find it under %APPDATA% beside the recovery copies, not in
  // the registry; Linux keeps ~/.config/Tarvalin/tarvalin.conf.
  static const QSettings::Format format =
      QSysInfo::productType() == "windows" ? QSettings::IniFormat : QSettings::NativeFormat;
  return format;
}

// A copy of the file as it is now, in the scratch folder under a name not
// used before: Qt keeps what it read of a file by name, and would miss a
// change it did not make itself. False when none can be made.
bool CopyNow(const QString& file, const QString& copy) {
  if (QFile::exists(file)) {
    if (!QFile::copy(file, copy)) return false;
    return QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  QFile empty(copy);
  return empty.open(QIODevice::WriteOnly);
}

}  // namespace

QString Settings::FileName() {
  // Made only to be asked its name: reading takes no lock.
  return QSettings(Format(), QSettings::UserScope, "Tarvalin", "tarvalin").fileName();
}

Settings::Settings() : scratch_(std::make_unique<QTemporaryDir>()) {
  const QString file = FileName();
  const QString copy = scratch_->filePath("read.ini");
  // Without a copy, read as it is: Qt takes no lock to read.
  const bool copied = scratch_->isValid() && CopyNow(file, copy);
  settings_ = std::make_unique<QSettings>(copied ? copy : file, QSettings::IniFormat);
}

Settings::~Settings() {
  Write();
}

QString Settings::Key(const QString& key) const {
  return group_.isEmpty() ? key : group_ + "/" + key;
}

QVariant Settings::value(const QString& key, const QVariant& fallback) const {
  const auto set = changes_.constFind(Key(key));
  return set != changes_.constEnd() ? *set : settings_->value(key, fallback);
}

bool Settings::contains(const QString& key) const {
  return changes_.contains(Key(key)) || settings_->contains(key);
}

void Settings::setValue(const QString& key, const QVariant& value) {
  changes_.insert(Key(key), value);
}

void Settings::beginGroup(const QString& prefix) {
  settings_->beginGroup(prefix);
  group_ = settings_->group();
}

void Settings::endGroup() {
  settings_->endGroup();
  group_ = settings_->group();
}

bool Settings::Write() {
  if (changes_.isEmpty()) return true;
  const QMap<QString, QVariant> changes = std::move(changes_);
  changes_.clear();
  // What this one set goes over the file as it is now, as Qt's own writer
  // merges: other settings written meanwhile stay.
  const QString file = FileName();
  const QString copy = scratch_->filePath(QString("write-%1.ini").arg(++writes_));
  if (!scratch_->isValid() || !CopyNow(file, copy)) return false;
  QByteArray bytes;
  {
    QSettings written(copy, QSettings::IniFormat);
    for (auto change = changes.begin(); change != changes.end(); ++change) {
      written.setValue(change.key(), change.value());
    }
    written.sync();
    if (written.status() != QSettings::NoError) {
      // Qt tries again as it goes, and would wait for the lock its failed
      // try left; a file it cannot open makes it give up first.
      QFile::setPermissions(copy, QFileDevice::ReadOwner);
      return false;
    }
    QFile in(copy);
    if (!in.open(QIODevice::ReadOnly)) return false;
    bytes = in.readAll();
  }
  try {
    QDir().mkpath(QFileInfo(file).absolutePath());
    linelist::WriteWhole(QFile::encodeName(file).toStdString(), bytes.toStdString());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

Settings UserSettings() {
  return Settings();
}

}  // namespace tarvalin
