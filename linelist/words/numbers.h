#pragma once

#include <string>
#include <string_view>

#include "quantities/quantities.h"

// Numbers as estimators type them into a list: a Chinese input method gives
// full-width digits, points and minus signs (５７, ８５．５, －), read here as
// the ASCII ones. Only lists read so; the calculator pages keep their own.
namespace linelist {

// text with its full-width ASCII forms (U+FF01 to U+FF5E) and ideographic
// spaces made ASCII; text itself where it has none.
std::string_view HalfWidth(std::string_view text, std::string& buffer);

// quantities::ParseNumber of the half-width text; throws quantities::Error.
quantities::Number ParseListNumber(std::string_view text, char decimalSeparator);

}  // namespace linelist
