#include "linelist/lines/doubts.h"

namespace linelist {

std::vector<SizeDoubt> DoubtfulSizes(const Results& results, const Used& used) {
  std::vector<SizeDoubt> doubts;
  const Kind kind = results.kind;
  if (results.fault || kind == Kind::None) return doubts;
  if (kind == Kind::Pipe && used.L > 5000) doubts.push_back({Column::Length, Doubt::LongPipe});
  if (kind == Kind::Vessel && used.L > 0 && used.L < 100) {
    doubts.push_back({Column::Length, Doubt::ShortShell});
  }
  // The diameter typed, not one widened for tracing.
  const quantities::Number& D = used.traced ? used.typedD : used.D;
  const bool diameter = KindUses(kind, Column::Diameter);
  if (diameter && D < 10) doubts.push_back({Column::Diameter, Doubt::SmallDiameter});
  if (diameter && D > 6000) doubts.push_back({Column::Diameter, Doubt::LargeDiameter});
  if (KindUses(kind, Column::Thickness)) {
    if (used.T > 500) {
      doubts.push_back({Column::Thickness, Doubt::ThickInsulation});
    } else if (diameter && used.T > D && D > 0) {
      doubts.push_back({Column::Thickness, Doubt::ThickerThanDiameter});
    }
  }
  return doubts;
}

}  // namespace linelist
