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

std::string FormatHundredths(std::int64_t hundredths, char decimalSeparator) {
  return FormatScaled(hundredths, 100, decimalSeparator);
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

void ShowPageResults(Number S1, Number S2, Number V, Number T, const NozzleTotals* nozzles,
                     char decimalSeparator, const ShowResult& show) {
  auto shown = [&](PageResult which, Number x) {
    const std::int64_t hundredths = ScaledInteger(x, 100);
    show(which, {hundredths, FormatHundredths(hundredths, decimalSeparator)});
  };
  shown(PageResult::AnticorrosionArea, S1);
  if (nozzles != nullptr) {
    // The page adds its boxes' texts, converted as it converts any field.
    shown(PageResult::InsulationSurface, ParseNumber(nozzles->area, decimalSeparator) + S2);
    shown(PageResult::InsulationVolume, ParseNumber(nozzles->volume, decimalSeparator) + V);
  } else {
    shown(PageResult::InsulationSurface, S2);
    shown(PageResult::InsulationVolume, V);
  }
  if (NoInsulation(T)) show(PageResult::InsulationSurface, {0, FormatNumber(0, decimalSeparator)});
}

void ShowPageResults(Number S1, Number S2, Number V, Number T, const NozzleTotals* nozzles,
                     const ShowResult& show) {
  ShowPageResults(S1, S2, V, T, nozzles, LocaleDecimalSeparator(), show);
}

}  // namespace quantities
