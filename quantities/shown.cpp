#include "quantities/shown.h"

#include <cstdint>

#include "quantities/number_layout.h"

namespace quantities {
std::string ShownHundredths(Number x) {
  return ShownHundredths(x, LocaleDecimalSeparator());
}

std::string ShownHundredths(Number x, char decimalSeparator) {
  return FormatScaled(ScaledInteger(x, 100), 100, decimalSeparator);
}

bool NoInsulation(Number thickness) {
  return thickness == 0;
}

std::string AdvanceTotal(std::string_view total, std::string_view item) {
  return AdvanceTotal(total, item, LocaleDecimalSeparator());
}

std::string AdvanceTotal(std::string_view total, std::string_view item, char decimalSeparator) {
  const Number added = ParseNumber(item, decimalSeparator);
  const Number before = ParseNumber(total, decimalSeparator);
  return FormatScaled(ScaledInteger(before + added, 1000), 1000, decimalSeparator);
}

}  // namespace quantities
