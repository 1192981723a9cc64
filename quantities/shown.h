#pragma once

#include <string>
#include <string_view>

#include "quantities/quantities.h"

// The rules that turn results into the texts an estimator reads. The windows
// and the batch tool share them so both always show the same digits.
namespace quantities {

// A main-window result as shown: rounded to hundredths.
std::string ShownHundredths(Number x);
std::string ShownHundredths(Number x, char decimalSeparator);

// With no insulation there is no insulated surface to show.
bool NoInsulation(Number thickness);

// Advances a nozzle running total from the texts on show, not from unrounded
// values, so the totals carry exactly the three decimals the user sees.
// The item is converted before the total.
std::string AdvanceTotal(std::string_view total, std::string_view item);
std::string AdvanceTotal(std::string_view total, std::string_view item, char decimalSeparator);

}  // namespace quantities
