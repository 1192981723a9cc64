#include "linelist/totals.h"

#include "quantities/shown.h"

namespace linelist {

namespace {

constexpr std::string_view kTotalSuffix = " total";

}  // namespace

void Totals::Add(const Results& results, int sign) {
  if (!!results.fault || results.kind == Kind::None) return;
  Sums& sums = sums_[static_cast<std::size_t>(results.kind)];
  sums.lines += sign;
  for (std::size_t i = 0; i < 3; ++i) sums.hundredths[i] += sign * results.hundredths[i];
}

std::vector<KindTotals> Totals::Rows(char decimalSeparator) const {
  std::vector<KindTotals> rows;
  for (const KindNaming& k : Kinds()) {
    const Sums& sums = sums_[static_cast<std::size_t>(k.kind)];
    if (sums.lines == 0) continue;
    KindTotals& row = rows.emplace_back();
    row.kind = k.kind;
    row.lines = sums.lines;
    for (std::size_t i = 0; i < 3; ++i) {
      const __int128 h = sums.hundredths[i];
      const __int128 limit = static_cast<__int128>(1) << 63;
      if (h >= -limit && h < limit) {
        row.shown[i] = quantities::FormatHundredths(static_cast<std::int64_t>(h), decimalSeparator);
      } else if (!row.fault) {
        row.fault =
            Fault{Reason::TotalBeyondRange, std::string(kResultColumns[kFirstQuantity + i].name)};
      }
    }
  }
  return rows;
}

std::string TotalsLabel(Kind kind) {
  return std::string(KindName(kind)) + std::string(kTotalSuffix);
}

bool IsTotalsLabel(std::string_view text) {
  return text.size() > kTotalSuffix.size() && text.ends_with(kTotalSuffix);
}

}  // namespace linelist
