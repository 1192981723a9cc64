#include "ui/Locale.h"

#include <QLocale>

namespace tarvalin {

char DecimalSeparator() {
  // The user's own number style, as the system gives it on Linux and on
  // Windows alike; the process's C locale is left as it is.
  static const char separator = [] {
    const QString point = QLocale::system().decimalPoint();
    const bool plain = point.size() == 1 && point.at(0).unicode() < 0x80;
    return plain ? static_cast<char>(point.at(0).unicode()) : '.';
  }();
  return separator;
}

}  // namespace tarvalin
