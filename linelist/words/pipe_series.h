#pragma once

#include <optional>
#include <span>
#include <string_view>

// Nominal sizes (DN50) and the outer diameters they stand for. Chinese design
// uses two series of steel-pipe outer diameters (HG/T 20553): the metric one
// (series II, 57 mm for DN50) and the ISO one (series Ia, as ISO 4200 and
// GB/T 17395 series 1: 60.3 mm). A list says which its DN sizes are in.
namespace linelist {

enum class PipeSeries { Metric, Iso };

struct SeriesNaming {
  PipeSeries series;
  std::string_view name;     // in the file: "metric", "iso"
  std::string_view caption;  // what the windows and formulas write: "公制系列"
};
std::span<const SeriesNaming> PipeSeriesNames();
std::string_view PipeSeriesName(PipeSeries series);
std::string_view PipeSeriesCaption(PipeSeries series);
// The series a text names by its name or caption, ignoring ASCII case and
// the spaces around it; none for an unknown text.
std::optional<PipeSeries> PipeSeriesNamed(std::string_view text);

// One nominal size and its outer diameter, as the standard prints it, in mm.
struct NominalSize {
  int dn;
  std::string_view outerDiameter;
};
std::span<const NominalSize> SeriesSizes(PipeSeries series);

// The DN a diameter text gives: "DN50", "dn50", "DN 50", or with nominal
// set (a column of nominal sizes) a plain "50". None for a text that is no
// DN, and then also none for a DN number that is no whole number; -1 for
// "DN" followed by something that is not a whole number.
std::optional<int> NominalOf(std::string_view text, bool nominal);
// The outer diameter text of a DN in the series; empty for a DN it lacks.
std::string_view OuterDiameterOf(int dn, PipeSeries series);
// The outer diameter a diameter field's DN size stands for, as a list reads
// it (full-width figures too); empty for a field that is no DN size of the
// series.
std::string_view OuterDiameterOfField(std::string_view field, bool nominal, PipeSeries series);

}  // namespace linelist
