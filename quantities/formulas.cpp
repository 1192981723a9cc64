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
    if (!std::isfinite(r)) throw Error(Error::Kind::Overflow);
  }
}

Number Allowance(Edition edition) {
  return ConstantsOf(edition).allowance;
}
Number AllowanceRate(Edition edition) {
  return ConstantsOf(edition).allowanceRate;
}

// The insulated diameter of a pipe or shell surface: 2000 adds the binding
// wire and the felt, one addition each.
Number SurfaceDiameter(Number d, Number t, Edition edition) {
  const Number insulated = ((t * 2) + d) + ((t * 2) * 0.05L);
  const EditionConstants& c = ConstantsOf(edition);
  return c.wireAndFelt ? insulated + c.wire + c.felt : insulated;
}

}  // namespace

void PipeQuantities(Number D, Number L, Number T, Number& S1, Number& S2, Number& V) {
  PipeQuantities(D, L, T, Edition::E2000, S1, S2, V);
}

void PipeQuantities(Number D, Number L, Number T, Edition edition, Number& S1, Number& S2,
                    Number& V) {
  const Number d = D / 1000;
  const Number t = T / 1000;
  const Number rate = AllowanceRate(edition);
  const Number s1 = (kPi * L) * d;
  const Number s2 = (kPi * L) * SurfaceDiameter(d, t, edition);
  const Number v = ((kPi * L) * ((d + t) + (t * rate))) * (t + (t * rate));
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

void TracedPipeQuantities(Number D, Number Deq, Number L, Number T, Edition edition, Number& S1,
                          Number& S2, Number& V) {
  Number s1, s2, v;
  PipeQuantities(Deq, L, T, edition, s1, s2, v);
  const Number s = (kPi * L) * (D / 1000);
  RequireFinite({s});
  S1 = s;
  S2 = s2;
  V = v;
}

void VesselQuantities(Number D, Number L, Number T, Number N, Number& S1, Number& S2, Number& V) {
  VesselQuantities(D, L, T, N, Edition::E2000, kHeadFactor, S1, S2, V);
}

void VesselQuantities(Number D, Number L, Number T, Number N, Edition edition, Number headFactor,
                      Number& S1, Number& S2, Number& V) {
  const Number d = D / 1000;
  const Number l = L / 1000;
  const Number t = T / 1000;
  const Number r = D / 2000;
  const Number a = Allowance(edition);
  const Number rate = AllowanceRate(edition);
  const Number s1 = ((l * kPi) * d) + ((((r * r) * kPi) * headFactor) * N);
  const Number g = ((t * 2.1L) + d) / 2;
  const Number s2 =
      ((l * kPi) * SurfaceDiameter(d, t, edition)) + ((((g * g) * kPi) * headFactor) * N);
  const Number h = ((t * a) + d) / 2;
  const Number v = (((l * kPi) * ((d + t) + (t * rate))) * (t + (t * rate))) +
                   ((((((h * h) * kPi) * headFactor) * a) * t) * N);
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

void FittingQuantities(Fitting fitting, Number D, Number T, Number N, Edition edition, Number& S1,
                       Number& S2, Number& V) {
  constexpr Number K = 1.05L;
  const Number d = D / 1000;
  const Number t = T / 1000;
  const Number at = Allowance(edition) * t;
  const Number length = (fitting == Fitting::Valve ? 2.5L : 1.5L) * d;
  Number s1, s2, v;
  if (fitting == Fitting::Valve || fitting == Fitting::Flange) {
    s1 = (((kPi * d) * length) * K) * N;
    v = ((((kPi * (d + at)) * length) * at) * K) * N;
    s2 = (((kPi * (d + (2.1L * t))) * length) * K) * N;
  } else {
    const Number B = fitting == Fitting::Elbow90 ? 4 : 8;
    const Number turn = 2 * kPi;
    s1 = (((((kPi * d) * length) * K) * turn) * N) / B;
    v = (((((kPi * (d + at)) * length) * turn) * at) * N) / B;
    s2 = ((((kPi * (d + (2.1L * t))) * length) * turn) * N) / B;
  }
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

void DomeQuantities(Number R, Number H, Number T, Number N, Edition edition, Number& S1, Number& S2,
                    Number& V) {
  const Number r = R / 1000;
  const Number h = H / 1000;
  const Number t = T / 1000;
  const Number at = Allowance(edition) * t;
  const Number turn = 2 * kPi;
  const Number s1 = ((turn * r) * h) * N;
  const Number v = (((turn * r) * (h + at)) * at) * N;
  const Number s2 = ((turn * r) * (h + (2.1L * t))) * N;
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

Number TurnupArea(Number D, Number A, Number N) {
  const Number d = D / 1000;
  const Number w = A / 1000;
  const Number s = ((kPi * (d + w)) * w) * N;
  RequireFinite({s});
  return s;
}

Number LayerDiameter(Number D, Number below, LayerBase base) {
  const Number result = D + ((base == LayerBase::Allowed ? 2.1L : 2) * below);
  RequireFinite({result});
  return result;
}

void LayeredPipeQuantities(Number D0, Number D, Number L, std::span<Layer> layers, Edition edition,
                           LayerBase base, Number& S1, Number& S2) {
  Number below = 0, s1 = 0, s2 = 0;
  for (Layer& layer : layers) {
    layer.D = LayerDiameter(D, below, base);  // D itself for the first
    Number s;
    TracedPipeQuantities(D0, layer.D, L, layer.T, edition, s, s2, layer.V);
    if (&layer == &layers.front()) s1 = s;
    below = below + layer.T;
  }
  S1 = s1;
  S2 = s2;
}

void DuctQuantities(Number A, Number B, Number L, Number T, Number& S1, Number& S2, Number& V) {
  const Number a = A / 1000;
  const Number b = B / 1000;
  const Number t = T / 1000;
  const Number p = 2 * (a + b);
  const Number at = ConstantsOf(Edition::E2015).allowance * t;
  const Number s1 = p * L;
  const Number v = ((p + (4 * at)) * at) * L;
  const Number s2 = (p + (8 * (1.05L * t))) * L;
  RequireFinite({s1, s2, v});
  S1 = s1;
  S2 = s2;
  V = v;
}

Number JointArea(Number D, Number N) {
  const Number d = D / 1000;
  const Number s = ((kPi * d) * (D <= 426 ? 0.4L : 0.6L)) * N;
  RequireFinite({s});
  return s;
}

Number TracedPipeDiameter(Number D, Number d2, Number gap, Arrangement arrangement) {
  const Number result =
      arrangement == Arrangement::Single ? (D + d2) + gap : (D + (d2 * 1.5L)) + gap;
  RequireFinite({result});
  return result;
}

void NozzleAddition(Number d, Number h, Number T, Number& S, Number& V) {
  NozzleAddition(d, h, T, Edition::E2000, S, V);
}

void NozzleAddition(Number d, Number h, Number T, Edition edition, Number& S, Number& V) {
  const Number t = T / 1000;
  const Number a = Allowance(edition);
  const Number s = (((t * 2.1L) + (d / 1000)) * kPi) * ((t * 1.05L) + (h / 1000));
  const Number v = ((((t * a) + (d / 1000)) * kPi) * ((t * a) + (h / 1000))) * t * a;
  RequireFinite({s, v});
  S = s;
  V = v;
}

}  // namespace quantities
