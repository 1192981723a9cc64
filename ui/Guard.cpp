#include "ui/Guard.h"

#include <exception>
#include <system_error>

namespace tarvalin {

QString FailureReason(const std::exception& error) {
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  if (system != nullptr && system->code() == std::errc::no_space_on_device) {
    return QStringLiteral("磁盘空间不足（%1）")
        .arg(QString::fromStdString(system->code().message()));
  }
  return QString::fromUtf8(error.what());
}

bool RunGuarded(const std::function<void()>& handler, const Tell& tell) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    tell(FailureReason(error));
  }
  return false;
}

}  // namespace tarvalin
