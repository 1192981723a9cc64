#pragma once

#include <string>
#include <vector>

#include "linelist/lines/compute.h"
#include "linelist/words/wording.h"

namespace linelist {

// A size a computed line may well have been typed wrong with: the line is
// computed and counted all the same, and the sheet marks the column for a
// second look, tarvalin-batch says so on standard error. The limits lie past
// what real plants hold (docs/batch.md, "Sizes that look typed wrong").
enum class Doubt {
  LongPipe,          // a pipe longer than 5,000 m in one line
  ShortShell,        // a vessel shell under 100 mm: metres typed?
  SmallDiameter,     // under 10 mm
  WidePipe,          // a pipe, valve, flange or elbow over 4,000 mm across
  WideVessel,        // a vessel over 100,000 mm across
  ThickInsulation,   // over 500 mm
  ThickForDiameter,  // insulation more than 6 times the diameter it covers
  // One layer over 100 mm, which the norm lays in layers (hot insulation
  // over 100 mm; cold over 75 mm, 80 mm in GB 50126): a hint, not an error.
  ThickLayer,
};
// The thickness over which one layer is a hint: hot insulation's threshold,
// as a list does not say whether a line is hot or cold.
inline constexpr quantities::Number kLayerThreshold = 100;
struct SizeDoubt {
  Column column;
  Doubt doubt;
};
// The doubts about a line computed with used; none for a line with an error.
std::vector<SizeDoubt> DoubtfulSizes(const Results& results, const Used& used);

// Why the size looks typed wrong: "a pipe wider than 4,000 mm (diameters are
// in mm)", "管道直径大于 4000 mm（直径以 mm 计）".
std::string DoubtWording(Doubt doubt, Language language);
// The doubt with its column and the text typed there: "diameter: '1000000'
// looks typed wrong: a pipe wider than …", "直径(mm)：“1000000”似有误：…".
std::string DoubtText(const SizeDoubt& doubt, std::string_view typed, Language language);

}  // namespace linelist
