#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quantities {

// Every input, constant and result is an x87 80-bit extended value: the shown
// hundredths depend on its 64-bit significand.
using Number = long double;
static_assert(std::numeric_limits<Number>::digits == 64,
              "Tarvalin needs long double to be the x87 80-bit extended type "
              "(64-bit significand); build it with GCC or Clang for x86 or x86-64");

// The one error the library raises; what() is the text the user reads.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// The decimal separator of the user's locale, read once; '.' where it has none.
char LocaleDecimalSeparator();

bool NotEmpty(std::string_view text);

Number ParseNumber(std::string_view text);
Number ParseNumber(std::string_view text, char decimalSeparator);

std::string FormatNumber(Number x);
std::string FormatNumber(Number x, char decimalSeparator);

// x rounded to 1/k, ties to even, through a 64-bit integer.
Number ScaledRound(Number x, int k);

// Pipe: D and T in mm, L in m. Results in m² and m³.
void PipeQuantities(Number D, Number L, Number T, Number& S1, Number& S2, Number& V);

// Vessel: D, L and T in mm, N heads. Results in m² and m³.
void VesselQuantities(Number D, Number L, Number T, Number N, Number& S1, Number& S2, Number& V);

enum class Arrangement {
  Single,  // one tracing pipe, or two at most 90 degrees apart
  Wide,    // two tracing pipes more than 90 degrees apart
};

// Equivalent diameter (mm) of a pipe insulated together with its tracing pipes.
Number TracedPipeDiameter(Number D, Number d2, Number gap, Arrangement arrangement);

// Area (m²) and volume (m³) one nozzle or manhole of diameter d and length h
// adds to a vessel insulated with thickness T (all mm).
void NozzleAddition(Number d, Number h, Number T, Number& S, Number& V);

}  // namespace quantities
