#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "quantities/quantities.h"

// The rules that turn results into the texts an estimator reads. The windows
// and the line lists share them so both always show the same digits.
namespace quantities {

// A main-window result as shown: rounded to hundredths.
std::string ShownHundredths(Number x, char decimalSeparator);

// A whole number of hundredths as a result shows it; WriteHundredths writes
// the same text to out, at most kMaxHundredthsText characters, and returns the
// end.
std::string FormatHundredths(std::int64_t hundredths, char decimalSeparator);
inline constexpr std::size_t kMaxHundredthsText = 40;
char* WriteHundredths(std::int64_t hundredths, char decimalSeparator, char* out);

// A quantity as the calculation sheet writes it: scaled / 10^places (places
// 1 to 18) with every decimal place written, trailing zeros kept ("178.10",
// "0.480"), so each figure shows the digits it was rounded to.
std::string FormatFixed(std::int64_t scaled, int places, char decimalSeparator);

// The value FormatNumber(x)'s text reads back as, ParseNumber(FormatNumber(x)),
// found without making or reading the text; raises as FormatNumber does.
Number ShownValue(const Number& x);

// With no insulation there is no insulated surface to show.
bool NoInsulation(Number thickness);

// Advances a nozzle running total from the texts on show, not from unrounded
// values, so the totals carry exactly the three decimals the user sees.
// The item is converted before the total.
std::string AdvanceTotal(std::string_view total, std::string_view item, char decimalSeparator);

// The same on a total held as whole thousandths and shown by
// FormatThousandths: the total's text need not be made and read back.
std::int64_t AdvanceThousandths(std::int64_t total, std::string_view item, char decimalSeparator);
// The same with the item given as the value its text reads back as
// (ShownValue), so that no text is made or read.
std::int64_t AdvanceThousandths(std::int64_t total, const Number& item);
std::string FormatThousandths(std::int64_t thousandths, char decimalSeparator);

// The three results of a pipe or vessel page, in the order it fills them.
enum class PageResult { AnticorrosionArea, InsulationSurface, InsulationVolume };

// One result as its page shows it: the exact hundredths and their text.
struct ShownResult {
  std::int64_t hundredths = 0;
  std::string text;
};

// The vessel page's nozzle boxes as they stand: the running totals the nozzle
// dialog hands over, as text.
struct NozzleTotals {
  std::string_view area;
  std::string_view volume;
};

using ShowResult = std::function<void(PageResult, const ShownResult&)>;

// Shows S1, S2 and V, computed with insulation thickness T, as the pipe page
// (nozzles null) or the vessel page does: the vessel's nozzle totals join the
// insulated surface and volume, each result is rounded to hundredths, and
// with no insulation the surface is then shown as 0. show is called field by
// field in that order, so a result that cannot be shown raises with the
// earlier ones already written, as a page's handler stops where it stands.
void ShowPageResults(Number S1, Number S2, Number V, Number T, const NozzleTotals* nozzles,
                     char decimalSeparator, const ShowResult& show);

// The three results' exact hundredths by the same rules, in the same order,
// for a caller that writes their texts itself (WriteHundredths); raises at
// the first result that cannot be shown.
// Taken by reference: extended numbers passed by value are copied through memory.
std::array<std::int64_t, 3> PageHundredths(const Number& S1, const Number& S2, const Number& V,
                                           const Number& T, const NozzleTotals* nozzles,
                                           char decimalSeparator);

}  // namespace quantities
