#include "linelist/words/numbers.h"

#include <algorithm>

namespace linelist {

std::string_view HalfWidth(std::string_view text, std::string& buffer) {
  // Every full-width form starts with the byte 0xEF, the ideographic space with 0xE3.
  // One pass over the bytes: find_first_of would search the two for each.
  if (std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0xEF || b == 0xE3;
      })) {
    return text;
  }
  buffer.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t at) {
      return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    const unsigned lead = byte(i), second = byte(i + 1), third = byte(i + 2);
    // U+FF01..U+FF3F are EF BC 81..BF, U+FF40..U+FF5E are EF BD 80..9E.
    if (lead == 0xEF && second == 0xBC && third >= 0x81 && third <= 0xBF) {
      buffer += static_cast<char>(third - 0x81 + 0x21);
      i += 2;
    } else if (lead == 0xEF && second == 0xBD && third >= 0x80 && third <= 0x9E) {
      buffer += static_cast<char>(third - 0x80 + 0x60);
      i += 2;
    } else if (lead == 0xE3 && second == 0x80 && third == 0x80) {
      buffer += ' ';
      i += 2;
    } else {
      buffer += text[i];
    }
  }
  return buffer;
}

quantities::Number ParseListNumber(std::string_view text, char decimalSeparator) {
  std::string buffer;
  return quantities::ParseNumber(HalfWidth(text, buffer), decimalSeparator);
}

}  // namespace linelist
