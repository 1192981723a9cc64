#include "ui/Locale.h"

#include <langinfo.h>
#include <locale.h>

namespace tarvalin {

char DecimalSeparator() {
  // Asked of the user's environment without touching the process's locale.
  static const char separator = [] {
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    const char found = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
    freelocale(user);
    return found;
  }();
  return separator;
}

}  // namespace tarvalin
