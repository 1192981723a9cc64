#include "ui/Guard.h"

#include <exception>

namespace tarvalin {

bool RunGuarded(const std::function<void()>& handler, const Tell& tell) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    tell(QString::fromUtf8(error.what()));
  }
  return false;
}

}  // namespace tarvalin
