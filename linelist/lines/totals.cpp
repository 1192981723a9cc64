#include "linelist/lines/totals.h"

#include "quantities/shown.h"

namespace linelist {

namespace {

constexpr std::string_view kTotalSuffix = " total";
constexpr std::string_view kChineseTotal = "合计";

KindTotals RowOf(Kind kind, const Sums& sums, std::optional<quantities::Edition> edition,
                 char decimalSeparator) {
  KindTotals row;
  row.kind = kind;
  row.lines = sums.lines;
  row.edition = edition;
  for (std::size_t i = 0; i < 3; ++i) {
    const __int128 h = sums.hundredths[i];
    const __int128 limit = static_cast<__int128>(1) << 63;
    if (h >= -limit && h < limit) {
      row.hundredths[i] = static_cast<std::int64_t>(h);
      row.shown[i] = quantities::FormatHundredths(row.hundredths[i], decimalSeparator);
    } else if (!row.fault) {
      row.fault =
          Fault{Reason::TotalBeyondRange, std::string(kResultColumns[kFirstQuantity + i].name)};
    }
  }
  return row;
}

constexpr quantities::Edition kEditionOrder[] = {quantities::Edition::E2000,
                                                 quantities::Edition::E2015};

// A row per edition with lines, then their sum where both have some.
void AddEditionRows(Kind kind, const std::array<Sums, 2>& perEdition, char decimalSeparator,
                    std::vector<KindTotals>& rows) {
  Sums both;
  int editions = 0;
  for (std::size_t e = 0; e < 2; ++e) {
    if (perEdition[e].lines == 0) continue;
    rows.push_back(RowOf(kind, perEdition[e], kEditionOrder[e], decimalSeparator));
    both.Add(perEdition[e]);
    ++editions;
  }
  if (editions > 1) rows.push_back(RowOf(kind, both, std::nullopt, decimalSeparator));
}

}  // namespace

void Sums::Add(const Results& results, int sign) {
  lines += sign;
  for (std::size_t i = 0; i < 3; ++i) hundredths[i] += sign * results.hundredths[i];
}

void Sums::Add(const Sums& other) {
  lines += other.lines;
  for (std::size_t i = 0; i < 3; ++i) hundredths[i] += other.hundredths[i];
}

void Totals::Add(const Results& results, int sign) {
  if (results.fault || results.kind == Kind::None) return;
  sums_[static_cast<std::size_t>(results.kind)].Add(results, sign);
}

std::vector<KindTotals> Totals::Rows(char decimalSeparator) const {
  std::vector<KindTotals> rows;
  for (const KindNaming& k : Kinds()) {
    const Sums& sums = sums_[static_cast<std::size_t>(k.kind)];
    if (sums.lines != 0) rows.push_back(RowOf(k.kind, sums, std::nullopt, decimalSeparator));
  }
  return rows;
}

KindTotals TotalsRow(Kind kind, const Sums& sums, char decimalSeparator) {
  return RowOf(kind, sums, std::nullopt, decimalSeparator);
}

void EditionTotals::Add(const Results& results) {
  if (results.fault || results.kind == Kind::None) return;
  const std::size_t edition = results.rule.edition == quantities::Edition::E2000 ? 0 : 1;
  sums_[static_cast<std::size_t>(results.kind)][edition].Add(results, 1);
}

std::vector<KindTotals> EditionTotals::Rows(char decimalSeparator) const {
  std::vector<KindTotals> rows;
  std::array<Sums, kEditions> grand, fittings;
  for (const KindNaming& k : Kinds()) {
    const std::array<Sums, kEditions>& kind = sums_[static_cast<std::size_t>(k.kind)];
    AddEditionRows(k.kind, kind, decimalSeparator, rows);
    const bool painted = k.kind != Kind::Valve && k.kind != Kind::Flange && k.kind != Kind::Elbow &&
                         k.kind != Kind::Turnup;
    for (std::size_t e = 0; e < kEditions; ++e) {
      Sums sums = kind[e];
      if (!painted) {
        fittings[e].lines += sums.lines;
        fittings[e].hundredths[0] += sums.hundredths[0];
        sums.hundredths[0] = 0;
      }
      grand[e].Add(sums);
    }
  }
  AddEditionRows(Kind::None, grand, decimalSeparator, rows);
  const std::size_t apart = rows.size();
  AddEditionRows(Kind::None, fittings, decimalSeparator, rows);
  for (std::size_t i = apart; i < rows.size(); ++i) {
    rows[i].fittings = true;
    rows[i].shown[1].clear();
    rows[i].shown[2].clear();
  }
  return rows;
}

std::string TotalsLabel(Kind kind, Language language) {
  if (language == Language::Chinese) {
    return std::string(kind == Kind::None ? "总" : KindCaption(kind)) + std::string(kChineseTotal);
  }
  return std::string(KindName(kind)) + std::string(kTotalSuffix);
}

bool IsTotalsLabel(std::string_view text) {
  return (text.size() > kTotalSuffix.size() && text.ends_with(kTotalSuffix)) ||
         (text.size() > kChineseTotal.size() && text.ends_with(kChineseTotal));
}

}  // namespace linelist
