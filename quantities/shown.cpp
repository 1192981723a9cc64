#include "quantities/shown.h"

#include <cstdint>

#include "quantities/number_layout.h"

namespace quantities {
std::string ShownHundredths(Number x, char decimalSeparator) {
  return FormatScaled(ScaledInteger(x, 100), 100, decimalSeparator);
}

std::string FormatHundredths(std::int64_t hundredths, char decimalSeparator) {
  return FormatScaled(hundredths, 100, decimalSeparator);
}

char* WriteHundredths(std::int64_t hundredths, char decimalSeparator, char* out) {
  static_assert(kMaxHundredthsText > kMaxShown + 1);
  return WriteScaled(hundredths, 100, decimalSeparator, out);
}

std::string FormatFixed(std::int64_t scaled, int places, char decimalSeparator) {
  // The magnitude as unsigned, so that the most negative value has one.
  std::uint64_t magnitude =
      scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string digits;
  for (int i = 0; i < places || magnitude > 0 || i == places; ++i) {
    if (i == places) digits += decimalSeparator;
    digits += static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (scaled < 0) digits += '-';
  return std::string(digits.rbegin(), digits.rend());
}

bool NoInsulation(Number thickness) {
  return thickness == 0;
}

std::string AdvanceTotal(std::string_view total, std::string_view item, char decimalSeparator) {
  const Number added = ParseNumber(item, decimalSeparator);
  const Number before = ParseNumber(total, decimalSeparator);
  return FormatThousandths(ScaledInteger(before + added, 1000), decimalSeparator);
}

std::int64_t AdvanceThousandths(std::int64_t total, std::string_view item, char decimalSeparator) {
  return AdvanceThousandths(total, ParseNumber(item, decimalSeparator));
}

std::int64_t AdvanceThousandths(std::int64_t total, const Number& added) {
  // Below 10^15 the total's text is the exact decimal total / 1000, which
  // reads back as the one correctly rounded division below; above, its text
  // holds only 15 digits.
  constexpr std::int64_t kExact = 1'000'000'000'000'000;
  const Number before = total > -kExact && total < kExact
                            ? static_cast<Number>(total) / 1000
                            : ParseNumber(FormatThousandths(total, '.'), '.');
  return ScaledInteger(before + added, 1000);
}

std::string FormatThousandths(std::int64_t thousandths, char decimalSeparator) {
  return FormatScaled(thousandths, 1000, decimalSeparator);
}

namespace {

// The page's rule, result by result in the order it fills them: each rounded
// to hundredths, a vessel's nozzle totals joining its surface and volume, and
// with no insulation the surface then shown as 0.
template <typename Each>
void EachPageResult(const Number& S1, const Number& S2, const Number& V, const Number& T,
                    const NozzleTotals* nozzles, char decimalSeparator, Each each) {
  each(PageResult::AnticorrosionArea, ScaledInteger(S1, 100));
  if (nozzles != nullptr) {
    // The page adds its boxes' texts, converted as it converts any field.
    each(PageResult::InsulationSurface,
         ScaledInteger(ParseNumber(nozzles->area, decimalSeparator) + S2, 100));
    each(PageResult::InsulationVolume,
         ScaledInteger(ParseNumber(nozzles->volume, decimalSeparator) + V, 100));
  } else {
    each(PageResult::InsulationSurface, ScaledInteger(S2, 100));
    each(PageResult::InsulationVolume, ScaledInteger(V, 100));
  }
  if (NoInsulation(T)) each(PageResult::InsulationSurface, 0);
}

}  // namespace

void ShowPageResults(Number S1, Number S2, Number V, Number T, const NozzleTotals* nozzles,
                     char decimalSeparator, const ShowResult& show) {
  EachPageResult(S1, S2, V, T, nozzles, decimalSeparator,
                 [&](PageResult which, std::int64_t hundredths) {
                   show(which, {hundredths, FormatHundredths(hundredths, decimalSeparator)});
                 });
}

std::array<std::int64_t, 3> PageHundredths(const Number& S1, const Number& S2, const Number& V,
                                           const Number& T, const NozzleTotals* nozzles,
                                           char decimalSeparator) {
  std::array<std::int64_t, 3> hundredths{};
  EachPageResult(S1, S2, V, T, nozzles, decimalSeparator, [&](PageResult which, std::int64_t h) {
    hundredths[static_cast<std::size_t>(which)] = h;
  });
  return hundredths;
}

}  // namespace quantities
