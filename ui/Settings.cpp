#include "ui/Settings.h"

#include <QSysInfo>

namespace tarvalin {

QSettings UserSettings() {
  // Windows users find it under %APPDATA% beside the recovery copies, not in
  // the registry; Linux keeps ~/.config/Tarvalin/tarvalin.conf.
  static const QSettings::Format format =
      QSysInfo::productType() == "windows" ? QSettings::IniFormat : QSettings::NativeFormat;
  return QSettings(format, QSettings::UserScope, "Tarvalin", "tarvalin");
}

}  // namespace tarvalin
