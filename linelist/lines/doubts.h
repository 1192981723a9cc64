#pragma once

#include <vector>

#include "linelist/lines/compute.h"

namespace linelist {

// A size a computed line may well have been typed wrong with: the line is
// computed and counted all the same, and the sheet marks the column for a
// second look.
enum class Doubt {
  LongPipe,             // a pipe longer than 5,000 m in one line
  ShortShell,           // a vessel shell under 100 mm: metres typed?
  SmallDiameter,        // under 10 mm
  LargeDiameter,        // over 6,000 mm
  ThickInsulation,      // over 500 mm
  ThickerThanDiameter,  // insulation thicker than the diameter it covers
};
struct SizeDoubt {
  Column column;
  Doubt doubt;
};
// The doubts about a line computed with used; none for a line with an error.
std::vector<SizeDoubt> DoubtfulSizes(const Results& results, const Used& used);

}  // namespace linelist
