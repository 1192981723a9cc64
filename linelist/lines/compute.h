#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/words/columns.h"
#include "linelist/words/fault.h"
#include "linelist/words/pipe_series.h"
#include "linelist/words/results.h"
#include "linelist/words/wording.h"
#include "quantities/quantities.h"

// Computing one line of a line list as the calculator's windows would.
namespace linelist {

// The rule a line is computed by: the norm's edition, for a vessel the head
// factor, and the pipe series its DN sizes are read in (the list's alone).
struct Rule {
  quantities::Edition edition = quantities::Edition::E2000;
  quantities::Number headFactor = quantities::kHeadFactor;
  PipeSeries series = PipeSeries::Metric;
  // The diameters a pipe's insulation layers are laid on (the list's alone).
  quantities::LayerBase layers = quantities::LayerBase::Allowed;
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

// The rule the texts of a default edition, head factor and pipe series give
// (empty: the program's own). Throws FaultError naming the property at fault.
Rule ReadDefaults(std::string_view edition, std::string_view headFactor, char decimalSeparator,
                  std::string_view series = {});
// Reads a pipe series text into rule (empty: left as it was); false for a
// text that names none.
bool ReadSeries(std::string_view text, Rule& rule);
// The same for the layers' base.
bool ReadLayerBase(std::string_view text, Rule& rule);

// The two parts of a line's rule: its edition and its head factor.
struct RuleParts {
  bool edition = false;
  bool headFactor = false;
  bool operator==(const RuleParts&) const = default;
};

// Which parts of its rule a line takes from the list's defaults rather than
// from its own fields: the edition when its field is blank, the head factor
// when the line is no vessel or its field is empty. A part the line sets
// itself is read from its field, and may be at fault.
inline RuleParts TakenFromList(Kind kind, std::string_view edition, std::string_view headFactor) {
  return {edition.find_first_not_of(' ') == std::string_view::npos,
          kind != Kind::Vessel || headFactor.empty()};
}

// One layer of a pipe's insulation laid in layers, as its line computed it.
struct LayerResult {
  std::string diameter;   // the diameter it is laid on, mm
  std::string thickness;  // its own, mm
  // Its share of the line's quantities, in hundredths: the anti-corrosion
  // area on the first layer, the outer surface on the last, and its volume.
  std::array<std::int64_t, 3> hundredths{};
};

// A line's fault, if it has one, held apart: most lines have none, and a
// list holds a Results for every line. Used as a std::optional<Fault>.
class LineFault {
 public:
  LineFault() = default;
  LineFault(std::nullopt_t) {}  // NOLINT: as std::optional
  LineFault(Fault fault) : fault_(std::make_unique<Fault>(std::move(fault))) {}  // NOLINT
  LineFault(const std::optional<Fault>& fault)                                   // NOLINT
      : fault_(fault ? std::make_unique<Fault>(*fault) : nullptr) {}
  LineFault(const LineFault& other)
      : fault_(other.fault_ ? std::make_unique<Fault>(*other.fault_) : nullptr) {}
  LineFault(LineFault&&) noexcept = default;
  LineFault& operator=(const LineFault& other) {
    if (this != &other) fault_ = other.fault_ ? std::make_unique<Fault>(*other.fault_) : nullptr;
    return *this;
  }
  LineFault& operator=(LineFault&&) noexcept = default;
  LineFault& operator=(std::nullopt_t) {
    fault_.reset();
    return *this;
  }
  explicit operator bool() const { return fault_ != nullptr; }
  bool has_value() const { return fault_ != nullptr; }
  const Fault& operator*() const { return *fault_; }
  Fault& operator*() { return *fault_; }
  const Fault* operator->() const { return fault_.get(); }
  Fault* operator->() { return fault_.get(); }
  const Fault& value() const { return *fault_; }
  void reset() { fault_.reset(); }
  template <typename... Args>
  Fault& emplace(Args&&... args) {
    fault_ = std::make_unique<Fault>(std::forward<Args>(args)...);
    return *fault_;
  }
  operator std::optional<Fault>() const {  // NOLINT: as std::optional
    return fault_ ? std::optional<Fault>(*fault_) : std::nullopt;
  }

 private:
  std::unique_ptr<Fault> fault_;
};

// A line's results but for their texts: what a holder of many lines keeps
// beside the texts it packs (linelist::Document).
struct ResultFigures {
  Kind kind = Kind::None;
  // The three quantities exactly, in hundredths, for totals.
  std::array<std::int64_t, 3> hundredths{};
  Rule rule;        // what the line was computed by; the head factor counts for vessels only
  LineFault fault;  // none when the line was computed
  // Which of the three quantities are measured figures the line gives in
  // place of the formulas'; the layers' shares are then the formulas' still.
  std::array<bool, 3> measured{};
  bool Measured() const { return measured[0] || measured[1] || measured[2]; }
  // A pipe's joints to patch, on its own diameter, in hundredths.
  std::int64_t jointHundredths = 0;
  // A pipe insulated in layers, from the pipe outwards; none for one layer.
  // The line's volume is the sum of the layers' shown volumes.
  std::vector<LayerResult> layers;
};

// What the calculator's windows would show for one line.
struct Results : ResultFigures {
  std::string equivalentDiameter;  // a traced pipe
  std::string nozzleArea;          // a vessel: totals the nozzle dialog hands over
  std::string nozzleVolume;
  // The three quantities as shown.
  std::string anticorrosionArea;
  std::string insulationSurface;
  std::string insulationVolume;
  // The joints' area (empty where the line gives no joints).
  std::string jointArea;
};
// Every text of Results: a new one goes here too, or a holder that keeps the
// texts apart loses it.
inline constexpr std::array<std::string Results::*, 7> kResultTexts = {
    &Results::equivalentDiameter, &Results::nozzleArea,        &Results::nozzleVolume,
    &Results::anticorrosionArea,  &Results::insulationSurface, &Results::insulationVolume,
    &Results::jointArea};
static_assert(sizeof(Results) == sizeof(ResultFigures) + 7 * sizeof(std::string),
              "every text of Results is in kResultTexts");

// The text of result column (kResultColumns) i of a line; the error column
// has none (ErrorText).
const std::string& ResultText(const Results& results, std::size_t column);
// The text of a line's error cell: "column: reason", empty without one.
std::string ErrorText(const Results& results, Language language = Language::English);
// A line read with bytes that are not UTF-8, now U+FFFD: an error of the
// whole line, so that nothing is computed from a mended text.
Results StrayBytesError();
// A line with more fields than its header names (count fields, limit named):
// an error of the whole line, so that no field is read under another's name.
Results TooWideError(std::size_t count, std::size_t limit);

// The numbers one computation used, as it went: what a calculation sheet
// writes into its formulas. Only what the line's kind reached is filled in.
struct Used {
  // D after any widening; N a vessel's heads or a fitting's, dome's or
  // turn-up's count.
  quantities::Number D = 0, L = 0, T = 0, N = 0;
  quantities::Number R = 0, H = 0;                           // a dome's sphere radius and rise, mm
  quantities::Number A = 0;                                  // a turn-up's width or a duct's, mm
  quantities::Number B = 0;                                  // a duct's height, mm
  quantities::Fitting fitting = quantities::Fitting::Valve;  // a valve, flange or elbow
  int dn = 0, tracingDn = 0;  // the DN sizes the diameters were given as; 0: typed in mm
  bool traced = false;        // a pipe widened for tracing
  quantities::Number typedD = 0, tracingDiameter = 0, tracingGap = 0;
  // Two tracing pipes of different sizes: the smaller, the larger being
  // tracingDiameter; -1 for one size.
  quantities::Number otherTracingDiameter = -1;
  quantities::Arrangement arrangement = quantities::Arrangement::Single;
  // A vessel's nozzles and manholes, in the order they were added.
  struct Nozzle {
    quantities::Number d = 0, h = 0, S = 0, V = 0;
    // The running totals after this one, in thousandths as shown; less those
    // before it, what this one added.
    std::int64_t area = 0, volume = 0;
  };
  std::vector<Nozzle> nozzles;
  // A pipe's insulation layers (T the sum of them); none for one layer.
  std::vector<quantities::Layer> layers;
  quantities::Number joints = -1;  // a pipe's joints to patch; -1: none given
  // The three quantities as the formulas gave them, in hundredths, where a
  // measured figure took their place.
  std::array<std::int64_t, 3> formula{};
};

// Whether a thickness names layers ("60+60", full-width signs too).
bool NamesLayers(std::string_view thickness);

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
