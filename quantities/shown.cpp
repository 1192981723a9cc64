#include "quantities/shown.h"

#include <cstdint>

#include "quantities/number_layout.h"

namespace quantities {
namespace {

// FormatNumber(n / k) for k a power of ten, without a binary-to-decimal
// conversion: below 10^18 the extended quotient is within 2^-64 of the exact
// decimal n / k, so its 18 correctly rounded digits are the digits of n.
std::string FormatScaled(std::int64_t n, int k, char decimalSeparator) {
  if (n == 0) return "0";
  constexpr std::int64_t kExactDigits = 1'000'000'000'000'000'000;
  if (n <= -kExactDigits || n >= kExactDigits) {
    return FormatNumber(static_cast<Number>(n) / k, decimalSeparator);
  }
  std::string digits = std::to_string(n < 0 ? -n : n);
  int places = 0;
  for (int scale = k; scale > 1; scale /= 10) ++places;
  const int e = static_cast<int>(digits.size()) - places;
  std::string shown = LayOutDigits(std::move(digits), e, decimalSeparator);
  return n < 0 ? "-" + shown : shown;
}

}  // namespace

std::string ShownHundredths(Number x) { return ShownHundredths(x, LocaleDecimalSeparator()); }

std::string ShownHundredths(Number x, char decimalSeparator) {
  return FormatScaled(ScaledInteger(x, 100), 100, decimalSeparator);
}

bool NoInsulation(Number thickness) { return thickness == 0; }

std::string AdvanceTotal(std::string_view total, std::string_view item) {
  return AdvanceTotal(total, item, LocaleDecimalSeparator());
}

std::string AdvanceTotal(std::string_view total, std::string_view item, char decimalSeparator) {
  const Number added = ParseNumber(item, decimalSeparator);
  const Number before = ParseNumber(total, decimalSeparator);
  return FormatScaled(ScaledInteger(before + added, 1000), 1000, decimalSeparator);
}

}  // namespace quantities
