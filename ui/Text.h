#pragma once

#include <QString>
#include <string_view>

namespace tarvalin {

// The line-list library's UTF-8 text as the windows show it.
inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tarvalin
