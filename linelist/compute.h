#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/columns.h"
#include "linelist/fault.h"
#include "linelist/wording.h"
#include "linelist/pipe_series.h"
#include "quantities/quantities.h"

// Computing one line of a line list as the calculator's windows would.
namespace linelist {

// The rule a line is computed by: the norm's edition, for a vessel the head
// factor, and the pipe series its DN sizes are read in (the list's alone).
struct Rule {
  quantities::Edition edition = quantities::Edition::E2000;
  quantities::Number headFactor = quantities::kHeadFactor;
  PipeSeries series = PipeSeries::Metric;
  bool operator==(const Rule&) const = default;
};
// "2000" or "2015".
std::string_view EditionName(quantities::Edition edition);

// Reads an edition ("2000" or "2015") and a head factor (a positive number)
// as a line's columns hold them into rule; an empty text leaves its part of
// rule as it was. On a fault (in the edition or head_factor column), rule
// is left as it was.
std::optional<Fault> ReadRule(std::string_view edition, std::string_view headFactor,
                              char decimalSeparator, Rule& rule);

// What the calculator's windows would show for one line.
struct Results {
  Kind kind = Kind::None;
  std::string equivalentDiameter;  // a traced pipe
  std::string nozzleArea;          // a vessel: totals the nozzle dialog hands over
  std::string nozzleVolume;
  std::string anticorrosionArea;
  std::string insulationSurface;
  std::string insulationVolume;
  // The three quantities above exactly, in hundredths, for totals.
  std::array<std::int64_t, 3> hundredths{};
  Rule rule;  // what the line was computed by; the head factor counts for vessels only
  std::optional<Fault> fault;  // none when the line was computed
};

// The columns this program writes after a line's inputs, in order: the
// name a file gives each, the take-off sheet's caption, the decimal places a
// workbook shows (-1: as many as the text has) and the text it holds. The
// last, the error, is written from the error column and message.
struct ResultColumn {
  std::string_view name;
  std::string_view caption;
  int places;
  std::string Results::*text;
};
inline constexpr std::size_t kResultCount = 7;
extern const std::array<ResultColumn, kResultCount> kResultColumns;
// Where the three summed quantities and the error stand among them.
inline constexpr std::size_t kFirstQuantity = 3;
inline constexpr std::size_t kErrorResult = 6;
// The text of a line's error cell: "column: reason", empty without one.
std::string ErrorText(const Results& results, Language language = Language::English);
// A line read with bytes that are not UTF-8, now U+FFFD: an error of the
// whole line, so that nothing is computed from a mended text.
Results StrayBytesError();

// The numbers one computation used, as it went: what a calculation sheet
// writes into its formulas. Only what the line's kind reached is filled in.
struct Used {
  // D after any widening; N a vessel's heads or a fitting's, dome's or
  // turn-up's count.
  quantities::Number D = 0, L = 0, T = 0, N = 0;
  quantities::Number R = 0, H = 0;                           // a dome's sphere radius and rise, mm
  quantities::Number A = 0;                                  // a turn-up's width, mm
  quantities::Fitting fitting = quantities::Fitting::Valve;  // a valve, flange or elbow
  int dn = 0, tracingDn = 0;  // the DN sizes the diameters were given as; 0: typed in mm
  bool traced = false;        // a pipe widened for tracing
  quantities::Number typedD = 0, tracingDiameter = 0, tracingGap = 0;
  quantities::Arrangement arrangement = quantities::Arrangement::Single;
  // A vessel's nozzles and manholes, in the order they were added.
  struct Nozzle {
    quantities::Number d = 0, h = 0, S = 0, V = 0;
    // The running totals after this one, in thousandths as shown; less those
    // before it, what this one added.
    std::int64_t area = 0, volume = 0;
  };
  std::vector<Nozzle> nozzles;
};

// Whether Compute writes the texts of the three quantities, or leaves them
// empty for a caller that writes them from their hundredths
// (quantities::WriteHundredths).
enum class QuantityTexts { Written, Left };

// Computes one line; a line that cannot be computed comes back with its error
// and no results, and never raises. A line of empty fields is left alone. With
// used, also records the numbers the computation went through. A line's empty
// edition and head factor take those of defaults.
Results Compute(const Layout& layout, std::span<const std::string_view> fields,
                char decimalSeparator, Used* used = nullptr, const Rule& defaults = {},
                QuantityTexts texts = QuantityTexts::Written);
Results Compute(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                Used* used = nullptr, const Rule& defaults = {});

}  // namespace linelist
