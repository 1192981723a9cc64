#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "quantities/quantities.h"

// Numbers as estimators type them into a list: a Chinese input method gives
// full-width digits, points and minus signs (５７, ８５．５, －), read here as
// the ASCII ones. Only lists read so; the calculator pages keep their own.
namespace linelist {

// The same made in buffer, for a text that may hold such forms.
std::string_view HalfWidthCopy(std::string_view text, std::string& buffer);

// text with its full-width ASCII forms (U+FF01 to U+FF5E) and ideographic
// spaces made ASCII; text itself where it has none. Every full-width form
// starts with the byte 0xEF, the ideographic space with 0xE3: a text with no
// byte from 0xE3 up has neither. Inline, as every number of every line is
// looked at so.
inline std::string_view HalfWidth(std::string_view text, std::string& buffer) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0xE3) return HalfWidthCopy(text, buffer);
  }
  return text;
}

// quantities::ParseNumber of the half-width text; throws quantities::Error.
quantities::Number ParseListNumber(std::string_view text, char decimalSeparator);
// The same without raising (quantities::ReadNumber).
bool ReadListNumber(std::string_view text, char decimalSeparator, quantities::Number& value);

// Sums that must be exact, as a bill's: a decimal text (full-width too, an
// exponent allowed) in units of 10^-9, rounded half up past the ninth
// decimal; none for a text that is no such number or beyond about 10^29.
inline constexpr __int128 kBillion = 1'000'000'000;
std::optional<__int128> ExactBillionths(std::string_view text, char decimalSeparator);
// Billionths rounded half up (away from zero) to places decimals, as text
// with that many decimals.
std::string ShownBillionths(__int128 billionths, int places, char decimalSeparator);

}  // namespace linelist
