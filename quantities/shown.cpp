#include "quantities/shown.h"

namespace quantities {

std::string ShownHundredths(Number x) { return FormatNumber(ScaledRound(x, 100)); }

bool NoInsulation(Number thickness) { return thickness == 0; }

std::string AdvanceTotal(std::string_view total, std::string_view item) {
  const Number added = ParseNumber(item);
  const Number before = ParseNumber(total);
  return FormatNumber(ScaledRound(before + added, 1000));
}

}  // namespace quantities
