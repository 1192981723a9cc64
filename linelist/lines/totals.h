#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linelist/lines/compute.h"
#include "linelist/words/wording.h"

// Sums of the shown quantities per kind, kept exactly: what a list's totals
// rows show.
namespace linelist {

// The totals row of one kind: its computed lines, the three sums as shown, or
// the reason a sum cannot be shown.
struct KindTotals {
  Kind kind = Kind::None;
  long lines = 0;
  std::array<std::string, 3> shown;
  std::array<std::int64_t, 3> hundredths{};  // the sums shown; 0 where not shown
  // The lines of one edition of the norm only; none for all of them.
  std::optional<quantities::Edition> edition;
  // A grand total's row of the fittings' anti-corrosion areas (valves,
  // flanges, elbows, turn-ups), kept apart from the painted areas: only its
  // first sum is shown.
  bool fittings = false;
  std::optional<Fault> fault;  // none when every sum is shown
};

// The lines counted and their shown hundredths summed as integers, which add
// up exactly whatever the order.
struct Sums {
  long lines = 0;
  std::array<__int128, 3> hundredths{};
  void Add(const Results& results, int sign);
  void Add(const Sums& other);
};

// The totals row of a kind's sums, as Totals::Rows gives it.
KindTotals TotalsRow(Kind kind, const Sums& sums, char decimalSeparator);

// Running sums of the shown hundredths of every kind.
class Totals {
 public:
  // Counts a computed line in (sign 1) or takes it out again (sign -1); a
  // line with an error or of no kind counts for nothing.
  void Add(const Results& results, int sign = 1);
  // The rows of the kinds with a computed line, in the kinds' order. A sum
  // beyond what a result can show (2^63 hundredths) is left empty, with its
  // column and reason.
  std::vector<KindTotals> Rows(char decimalSeparator) const;

 private:
  std::array<Sums, kKindCount> sums_{};
};

// The same sums kept apart per edition of the norm, for a summary that never
// adds lines of two editions into one figure without showing each edition's.
class EditionTotals {
 public:
  void Add(const Results& results);
  // Per kind, in the kinds' order: a row per edition, then, where the kind has
  // lines of both, its sub-total; then the grand totals the same way (their
  // kind Kind::None), whose anti-corrosion area is the painted kinds' alone
  // (all but valves, flanges, elbows and turn-ups), the fittings' following in rows of their own
  // (fittings set), since a pipe's painting already covers its fittings.
  // Sums beyond range are left empty as in Totals::Rows.
  std::vector<KindTotals> Rows(char decimalSeparator) const;

 private:
  static constexpr std::size_t kEditions = 2;
  std::array<std::array<Sums, kEditions>, kKindCount> sums_{};
};

// The kind column's text on the totals row of a kind: "pipe total" in an
// English list, "管道合计" in a Chinese one and a workbook.
std::string TotalsLabel(Kind kind, Language language = Language::English);
// Whether a kind column's text is one a totals row holds, in either language.
bool IsTotalsLabel(std::string_view text);

}  // namespace linelist
