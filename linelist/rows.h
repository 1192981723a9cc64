#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quantities/quantities.h"

namespace linelist {

enum class Column {
  Kind,
  Diameter,
  Length,
  Thickness,
  Heads,
  TracingDiameter,
  TracingGap,
  Tracing,
  Nozzles,
  Count,       // valves, flanges and elbows
  Angle,       // elbows: 90 or 45
  Edition,     // the norm's edition: 2000 or 2015
  HeadFactor,  // vessels
};
inline constexpr std::size_t kColumnCount = 13;

std::string_view ColumnName(Column column);
// The column a header names, by its own name or a window caption, ignoring
// ASCII case and surrounding spaces.
std::optional<Column> ColumnNamed(std::string_view header);
// Whether a header cell is name (given in lower case) but for the case of its
// ASCII letters and the spaces around it.
bool HeaderNames(std::string_view header, std::string_view name);

// Where each known column sits in the file, -1 where it is absent.
struct Layout {
  std::array<int, kColumnCount> index;
  int operator[](Column c) const { return index[static_cast<std::size_t>(c)]; }
};
// Throws std::runtime_error for a missing required or a repeated column.
Layout LayoutOf(std::span<const std::string_view> header);
Layout LayoutOf(std::span<const std::string> header);

// The columns this program writes after a line's inputs, in order.
inline constexpr std::array<std::string_view, 7> kResultColumns = {
    "equivalent_diameter",   "nozzle_area",          "nozzle_volume", "anticorrosion_area_m2",
    "insulation_surface_m2", "insulation_volume_m3", "error"};

// The label of an error that belongs to the line as a whole, not to a column;
// no header can name it.
inline constexpr std::string_view kWholeLine = "(line)";

enum class Kind { None, Pipe, Vessel, Valve, Flange, Elbow };

// Each kind of line with the names its kind column accepts: its own and the
// window's caption.
struct KindNaming {
  Kind kind;
  std::string_view name;
  std::string_view caption;
};
std::span<const KindNaming> Kinds();
// The kind a field names by its name or caption, ignoring ASCII case and the
// spaces around it; Kind::None for none.
Kind KindNamed(std::string_view text);
// A kind's own name ("pipe"), empty for Kind::None.
std::string_view KindName(Kind kind);

// Whether a line of this kind reads the column.
bool KindUses(Kind kind, Column column);

// The column's caption in the style of the calculator's windows (its first
// Chinese alias), or its own name where it has none.
std::string_view ColumnCaption(Column column);

// The caption the take-off sheet shows over a column with this header text:
// its own for the known columns and for `line` and `notes`, or the text
// itself. ColumnNamed knows the known columns' sheet captions too.
std::string SheetCaption(std::string_view header);

// The free columns the take-off sheet starts a list with: `line` and `notes`.
std::span<const std::string_view> SheetFreeColumns();
// Which of them a header names, by its name or its sheet caption.
std::optional<std::string_view> FreeColumnNamed(std::string_view header);

// The text an empty field of an optional column stands for; empty for a
// column without a default. The edition and head factor a list leaves empty
// may instead come from a Rule given to Compute.
std::string_view DefaultText(Column column);

// The rule a line is computed by: the norm's edition and, for a vessel, the
// head factor.
struct Rule {
  quantities::Edition edition = quantities::Edition::E2000;
  quantities::Number headFactor = quantities::kHeadFactor;
  bool operator==(const Rule&) const = default;
};
// "2000" or "2015".
std::string_view EditionName(quantities::Edition edition);

// Why an edition or head factor text cannot be read, and which of the two.
struct RuleFault {
  Column column;
  std::string message;
};
// Reads an edition ("2000" or "2015") and a head factor (a positive number)
// as a line's columns hold them into rule; an empty text leaves its part of
// rule as it was. On a fault, rule is left as it was.
std::optional<RuleFault> ReadRule(std::string_view edition, std::string_view headFactor,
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
  std::string errorColumn;  // empty when the line was computed
  std::string error;
};

// The numbers one computation used, as it went: what a calculation sheet
// writes into its formulas. Only what the line's kind reached is filled in.
struct Used {
  // D after any widening; N a vessel's heads or a fitting's count.
  quantities::Number D = 0, L = 0, T = 0, N = 0;
  quantities::Fitting fitting = quantities::Fitting::Valve;  // a valve, flange or elbow
  bool traced = false;                                       // a pipe widened for tracing
  quantities::Number typedD = 0, tracingDiameter = 0, tracingGap = 0;
  quantities::Arrangement arrangement = quantities::Arrangement::Single;
  // A vessel's nozzles and manholes, in the order they were added.
  struct Nozzle {
    quantities::Number d = 0, h = 0, S = 0, V = 0;
    std::string area, volume;  // the running totals after this one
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

// A totals row: the three sums as shown, or the reason one cannot be.
struct TotalsRow {
  std::array<std::string, 3> shown;
  std::string errorColumn;  // empty when every sum is shown
  std::string error;
};

// Sums of hundredths as a totals row shows them: a sum beyond what a result
// can show (2^63 hundredths) is left empty, with its column and reason.
TotalsRow ShowTotals(const std::array<__int128, 3>& hundredths, char decimalSeparator);

// Running sums of the shown hundredths of one kind, kept exactly.
class Totals {
 public:
  void Add(const Results& results);
  bool Empty() const { return lines_ == 0; }
  TotalsRow Shown(char decimalSeparator) const;

 private:
  long lines_ = 0;
  std::array<__int128, 3> hundredths_{};
};

}  // namespace linelist
