#pragma once

#include <limits>
#include <span>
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

// The one error the library raises: its kind and the text at fault, which
// each front end words in its own language; message() and what() are the
// calculator pages' English words.
class Error : public std::runtime_error {
 public:
  enum class Kind {
    NotANumber,        // text() is not a number
    InvalidOperation,  // a result with no value (0 x infinity, a NaN)
    Overflow,          // a result beyond the extended range
  };
  explicit Error(Kind kind, std::string text = {})
      : std::runtime_error(Message(kind, text)),
        kind_(kind),
        text_(std::move(text)),
        message_(Message(kind, text_)) {}
  Kind kind() const { return kind_; }
  // The text that is not a number, with any NUL it held.
  const std::string& text() const { return text_; }
  // The whole English text, with any NUL a field held, which what() would cut short.
  const std::string& message() const { return message_; }

 private:
  static std::string Message(Kind kind, const std::string& text);
  Kind kind_;
  std::string text_;
  std::string message_;
};

inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

bool NotEmpty(std::string_view text);

Number ParseNumber(std::string_view text, char decimalSeparator);
// ParseNumber without raising: false, with value left as it was, for a text
// that is no number. A line list's fault costs no exception this way.
bool ReadNumber(std::string_view text, char decimalSeparator, Number& value);

std::string FormatNumber(Number x, char decimalSeparator);

// x rounded to 1/k, ties to even, through a 64-bit integer.
Number ScaledRound(Number x, int k);

// The edition of the budgeting norm's formula book a result follows. 2015
// lowers the thickness allowance from 3.3 % to 3 % (0.033 -> 0.03, 1.033 ->
// 1.03) and drops the binding-wire and felt terms (+ 0.0032 + 0.005 m) from
// pipe and shell surfaces; the order of evaluation is otherwise the same.
enum class Edition { E2000, E2015 };

// An edition's constants as its formulas use them, with the text a
// calculation sheet writes for each.
struct EditionConstants {
  Number allowance;  // the thickness allowance factor, 1.033 or 1.03
  std::string_view allowanceText;
  Number allowanceRate;              // its 0.033 or 0.03
  bool wireAndFelt;                  // whether surfaces add the binding wire and the felt
  Number wire, felt;                 // m, added one at a time
  std::string_view wireAndFeltText;  // the two together, m
};
inline constexpr EditionConstants kEditionConstants[] = {
    {1.033L, "1.033", 0.033L, true, 0.0032L, 0.005L, "0.0082"},
    {1.03L, "1.03", 0.03L, false, 0, 0, {}},
};
constexpr const EditionConstants& ConstantsOf(Edition edition) {
  return kEditionConstants[edition == Edition::E2000 ? 0 : 1];
}

// This program's head factor; the norm prints 1.5.
inline constexpr Number kHeadFactor = 1.6L;

// Every formula below: S1 anti-corrosion area (m²), S2 insulation outer
// surface (m²), V insulation volume (m³).

// Pipe: D and T in mm, L in m. The 2000 edition.
void PipeQuantities(Number D, Number L, Number T, Number& S1, Number& S2, Number& V);
void PipeQuantities(Number D, Number L, Number T, Edition edition, Number& S1, Number& S2,
                    Number& V);

// A pipe insulated together with its tracing pipes: the insulation (S2, V) on
// the equivalent diameter Deq, the anti-corrosion area S1 on the pipe's own
// diameter D, since paint goes on the pipe itself. All as PipeQuantities.
void TracedPipeQuantities(Number D, Number Deq, Number L, Number T, Edition edition, Number& S1,
                          Number& S2, Number& V);

// Vessel: D, L and T in mm, N heads. The 2000 edition, head factor kHeadFactor.
void VesselQuantities(Number D, Number L, Number T, Number N, Number& S1, Number& S2, Number& V);
void VesselQuantities(Number D, Number L, Number T, Number N, Edition edition, Number headFactor,
                      Number& S1, Number& S2, Number& V);

// Valves, flanges and elbows on a pipe of outer diameter D (mm) insulated with
// thickness T (mm), N of them. With d = D/1000, t = T/1000, K = 1.05, a the
// edition's 1.033 or 1.03, and B = 4 (90°) or 8 (45°), each result is a chain
// of factors multiplied left to right, one rounding per operation; a term
// such as 2.5d, a·t or 2π is its own product, and a sum in brackets its own
// sum, each computed before it joins the chain:
//   valve   S1 = π·d·2.5d·K·N       V = π·(d + a·t)·2.5d·a·t·K·N       S2 = π·(d + 2.1t)·2.5d·K·N
//   flange  as the valve with 1.5d in place of 2.5d
//   elbow   S1 = π·d·1.5d·K·2π·N/B  V = π·(d + a·t)·1.5d·2π·a·t·N/B   S2 = π·(d + 2.1t)·1.5d·2π·N/B
// (the elbow's insulation carries no K; N and then B come last).
enum class Fitting { Valve, Flange, Elbow90, Elbow45 };
void FittingQuantities(Fitting fitting, Number D, Number T, Number N, Edition edition, Number& S1,
                       Number& S2, Number& V);

// A dome roof: a spherical cap of sphere radius R and rise H (mm), insulated
// with thickness T (mm), N of them. With r = R/1000, h = H/1000, t = T/1000
// and a the edition's allowance, each result is a chain multiplied left to
// right as the fittings' above (2π, a·t and a bracketed sum each computed
// first):
//   S1 = 2π·r·h·N   V = 2π·r·(h + a·t)·a·t·N   S2 = 2π·r·(h + 2.1t)·N
// S1 is the cap's own area; the surface has no binding-wire term in either
// edition.
void DomeQuantities(Number R, Number H, Number T, Number N, Edition edition, Number& S1, Number& S2,
                    Number& V);

// The anti-corrosion area (m²) of N flange turn-ups of width A on a pipe of
// outer diameter D (mm): π·(d + w)·w·N with d = D/1000 and w = A/1000, left to
// right, in either edition. A turn-up carries no insulation.
Number TurnupArea(Number D, Number A, Number N);

// Insulation laid in layers, δ₁ … δₙ (mm) from the pipe outwards: each layer
// is taken by the first layer's formula (PipeQuantities) on the diameter it
// is laid on, the pipe's for the first and, for layer n,
//   Allowed  D′ = D + 2.1·(δ₁ + … + δₙ₋₁)   as the norm prints it
//   Outer    D′ = D + 2·(δ₁ + … + δₙ₋₁)     the inner layer's outer diameter
//                                           taken as the pipe's (layers of
//                                           different materials)
// with the sum of the layers below added left to right and then multiplied.
enum class LayerBase { Allowed, Outer };
Number LayerDiameter(Number D, Number below, LayerBase base);

// One layer: its thickness given, the diameter it is laid on (mm) and its
// volume (m³) filled in.
struct Layer {
  Number T = 0;
  Number D = 0;
  Number V = 0;
};
// A pipe of length L (m) insulated in layers on the diameter D (mm; a traced
// pipe's equivalent one), its own diameter D0: S1 on D0, as
// TracedPipeQuantities; each layer's D and V; S2 the outermost layer's
// surface, where the protective and moisture layers go, once.
void LayeredPipeQuantities(Number D0, Number D, Number L, std::span<Layer> layers, Edition edition,
                           LayerBase base, Number& S1, Number& S2);

// A rectangular duct of sides A and B (mm) and length L (m), insulated with
// thickness T (mm), by the formulas the 2015 edition prints (the 2000 one has
// none). With a = A/1000, b = B/1000, t = T/1000, p = 2·(a + b) computed
// first, and 1.03t and 1.05t each a product of its own:
//   S1 = p·L   V = (p + 4·1.03t)·1.03t·L   S2 = (p + 8·1.05t)·L
// S1 is the duct's own surface, which painting covers.
void DuctQuantities(Number A, Number B, Number L, Number T, Number& S1, Number& S2, Number& V);

// The area (m²) of N joints to patch on a pipe of outer diameter D (mm):
// each joint counts 400 mm of pipe up to 426 mm outer diameter and 600 mm
// above, π·d·0.4·N or π·d·0.6·N with d = D/1000, left to right, in either
// edition.
Number JointArea(Number D, Number N);

enum class Arrangement {
  Single,  // one tracing pipe, or two at most 90 degrees apart
  Wide,    // two tracing pipes more than 90 degrees apart
};

// Equivalent diameter (mm) of a pipe insulated together with its tracing pipes.
Number TracedPipeDiameter(Number D, Number d2, Number gap, Arrangement arrangement);

// Area (m²) and volume (m³) one nozzle or manhole of diameter d and length h
// adds to a vessel insulated with thickness T (all mm). The 2000 edition, or
// the given one (its allowance in the volume; the surface has none).
void NozzleAddition(Number d, Number h, Number T, Number& S, Number& V);
void NozzleAddition(Number d, Number h, Number T, Edition edition, Number& S, Number& V);

}  // namespace quantities
