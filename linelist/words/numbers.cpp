#include "linelist/words/numbers.h"

#include <limits>

#include "linelist/words/columns.h"

namespace linelist {

std::string_view HalfWidthCopy(std::string_view text, std::string& buffer) {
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

std::optional<__int128> ExactBillionths(std::string_view field, char separator) {
  std::string buffer;
  std::string_view text = Trimmed(HalfWidth(field, buffer));
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string digits;  // every digit of the mantissa
  long point = -1;     // digits before the separator
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == separator && point < 0) {
      point = static_cast<long>(digits.size());
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  if (point < 0) point = static_cast<long>(digits.size());
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == text.size()) return std::nullopt;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 100) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  // The digits that are whole units of 10^-9.
  const long whole = point + exponent + 9;
  __int128 value = 0;
  for (long k = 0; k < whole; ++k) {
    const int digit = k < static_cast<long>(digits.size()) ? digits[k] - '0' : 0;
    if (value > (std::numeric_limits<__int128>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (whole >= 0 && whole < static_cast<long>(digits.size()) && digits[whole] >= '5') ++value;
  if (whole < 0) value = 0;
  return negative ? -value : value;
}

std::string ShownBillionths(__int128 sum, int places, char separator) {
  __int128 step = kBillion;
  for (int p = 0; p < places; ++p) step /= 10;
  const bool negative = sum < 0;
  __int128 magnitude = negative ? -sum : sum;
  magnitude = (magnitude + step / 2) / step;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude > 0);
  if (places > 0) {
    if (digits.size() <= static_cast<std::size_t>(places)) {
      digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    }
    digits.insert(digits.end() - places, separator);
  }
  return negative ? "-" + digits : digits;
}

bool ReadListNumber(std::string_view text, char decimalSeparator, quantities::Number& value) {
  std::string buffer;
  return quantities::ReadNumber(HalfWidth(text, buffer), decimalSeparator, value);
}

}  // namespace linelist
