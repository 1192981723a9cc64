#include <cmath>

#include "quantities/quantities.h"

// Each formula is written in the exact order of its operations: every step is
// rounded to the extended type, and reordering would change shown digits.
namespace quantities {
namespace {

constexpr Number kPi = 3.1415926535897932385L;

// Inputs are finite and the formulas divide only by constants, so an overflow
// anywhere leaves an infinity or NaN in a result, and it is the first fault.
void RequireFinite(std::initializer_list<Number> results) {
  for (Number r : results) {
    if (!std::isfinite(r)) throw Error(kOverflow);
  }
}

}  // namespace

void PipeQuantities(Number D, Number L, Number T, Number& S1, Number& S2, Number& V) {
  const Number d = D / 1000;
  const Number t = T / 1000;
  const Number s1 = (kPi * L) * d;
  const Number s2 = (kPi * L) * ((((t * 2) + d) + ((t * 2) * 0.05L)) + 0.0032L + 0.005L);
  const Number v = ((kPi * L) * ((d + t) + (t * 0.033L))) * (t + (t * 0.033L));
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

void VesselQuantities(Number D, Number L, Number T, Number N, Number& S1, Number& S2, Number& V) {
  const Number d = D / 1000;
  const Number l = L / 1000;
  const Number t = T / 1000;
  const Number r = D / 2000;
  const Number s1 = ((l * kPi) * d) + ((((r * r) * kPi) * 1.6L) * N);
  const Number g = ((t * 2.1L) + d) / 2;
  const Number s2 = ((l * kPi) * ((((t * 2) + d) + ((t * 2) * 0.05L)) + 0.0032L + 0.005L)) +
                    ((((g * g) * kPi) * 1.6L) * N);
  const Number h = ((t * 1.033L) + d) / 2;
  const Number v = (((l * kPi) * ((d + t) + (t * 0.033L))) * (t + (t * 0.033L))) +
                   ((((((h * h) * kPi) * 1.6L) * 1.033L) * t) * N);
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

Number TracedPipeDiameter(Number D, Number d2, Number gap, Arrangement arrangement) {
  const Number result =
      arrangement == Arrangement::Single ? (D + d2) + gap : (D + (d2 * 1.5L)) + gap;
  RequireFinite({result});
  return result;
}

void NozzleAddition(Number d, Number h, Number T, Number& S, Number& V) {
  const Number t = T / 1000;
  const Number s = (((t * 2.1L) + (d / 1000)) * kPi) * ((t * 1.05L) + (h / 1000));
  const Number v = ((((t * 1.033L) + (d / 1000)) * kPi) * ((t * 1.033L) + (h / 1000))) * t * 1.033L;
  RequireFinite({s, v});
  S = s;
  V = v;
}

}  // namespace quantities
