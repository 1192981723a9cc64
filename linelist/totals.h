#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "linelist/compute.h"

// Sums of the shown quantities per kind, kept exactly: what a list's totals
// rows show.
namespace linelist {

// The totals row of one kind: its computed lines, the three sums as shown, or
// the reason a sum cannot be shown.
struct KindTotals {
  Kind kind = Kind::None;
  long lines = 0;
  std::array<std::string, 3> shown;
  std::optional<Fault> fault;  // none when every sum is shown
};

// Running sums of the shown hundredths of every kind. Shown values are whole
// hundredths: summed as integers, they add up exactly whatever the order.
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
  struct Sums {
    long lines = 0;
    std::array<__int128, 3> hundredths{};
  };
  std::array<Sums, kKindCount> sums_{};
};

// The kind column's text on the totals row of a kind, e.g. "pipe total".
std::string TotalsLabel(Kind kind);
// Whether a kind column's text is one a totals row holds.
bool IsTotalsLabel(std::string_view text);

}  // namespace linelist
