#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "linelist/lines/compute.h"
#include "linelist/lines/totals.h"
#include "linelist/words/change_log.h"
#include "linelist/words/columns.h"
#include "quantities/quantities.h"

// The summary a pricing program takes: a list's computed lines grouped by
// kind, edition, diameter and thickness, each group with its count and the
// three sums of its shown quantities.
namespace linelist {

// Upper bounds in mm, ascending, that gather a kind's diameters and
// thicknesses into brackets; none: each distinct value is a group of its own.
struct Brackets {
  std::vector<quantities::Number> diameter;
  std::vector<quantities::Number> thickness;
  bool operator==(const Brackets&) const = default;
};

// The brackets of every kind, as a list keeps them.
struct SummaryBrackets {
  std::array<Brackets, kKindCount> kinds;
  const Brackets& Of(Kind kind) const { return kinds[static_cast<std::size_t>(kind)]; }
  Brackets& Of(Kind kind) { return kinds[static_cast<std::size_t>(kind)]; }
  bool Empty() const;
  bool operator==(const SummaryBrackets&) const = default;
};

// The brackets as a list property holds them, kinds by their own names and
// bounds in the list's decimal separator: "pipe d 57 108 t 40 60; vessel d
// 1000". Empty for no brackets.
// In Chinese, for people: "管道 直径 57 108 厚度 40 60；设备 直径 1000".
std::string BracketsText(const SummaryBrackets& brackets, char decimalSeparator,
                         Language language = Language::English);
// Reads that text back; bounds may come in any order and repeat, and are kept
// sorted and once each. Nothing for a text that is not such a list or a bound
// that is not a positive number.
std::optional<SummaryBrackets> ReadBrackets(std::string_view text, char decimalSeparator);
// Reads one kind's bounds as typed, separated by spaces, commas of a
// point-separated list or semicolons; nothing for a bound that is not a
// positive number.
std::optional<std::vector<quantities::Number>> ReadBounds(std::string_view text,
                                                          char decimalSeparator);
// Writes bounds as ReadBounds reads them, separated by spaces.
std::string BoundsText(std::span<const quantities::Number> bounds, char decimalSeparator);

// One group: its kind, edition, and the diameter and thickness it gathers,
// either a value ("108") or a bracket ("≤57", "57~108", ">219"), empty for a
// kind that reads none, "不保温" for lines without insulation; the totals
// of its lines, as a totals row has them; a pipe group's metres (two
// decimals, summed exactly) and the pieces of a counted kind's group.
struct SummaryRow {
  Kind kind = Kind::None;
  quantities::Edition edition = quantities::Edition::E2000;
  std::string diameter;
  std::string thickness;
  KindTotals totals;
  std::string metres;
  std::string pieces;
};

// Groups lines as they come, and takes them out again as they change: a
// group goes when its last line does. Lines that could not be computed count
// for nothing, as in the totals. A pipe insulated in layers counts once for each
// layer, in the group of the diameter that layer is laid on and its own
// thickness, with its share of the line's quantities; a traced pipe in the
// group of its widened diameter, on which its insulation is laid.
class Summary {
 public:
  // Where a value falls: its bracket, or the value itself where the kind has
  // no brackets; none for a kind that reads no such column.
  struct Place {
    bool present = false;
    // A thickness of 0 is a group of its own, before every bracket.
    bool insulated = true;
    std::size_t bracket = 0;
    quantities::Number value = 0;
    auto operator<=>(const Place&) const = default;
  };
  // A group by what it gathers; groups are ordered as their keys.
  using Key = std::tuple<Kind, quantities::Edition, Place, Place>;
  // The groups changed since they were last taken, each once, in order; all
  // when there were too many to list (or the summary is new): a reader then
  // takes every group again.
  struct Changes {
    bool all = false;
    std::vector<Key> keys;
  };

  explicit Summary(SummaryBrackets brackets = {}, char decimalSeparator = '.');
  // A computed line with its fields, laid out as layout says, counted in
  // (sign 1) or taken out (sign -1, with the fields and results it was
  // counted with).
  void Add(const Layout& layout, std::span<const std::string_view> fields, const Results& results,
           int sign = 1);
  void Add(const Layout& layout, std::span<const std::string> fields, const Results& results,
           int sign = 1);
  // How many groups there are.
  std::size_t Size() const { return groups_.size(); }
  // The groups by kind (in the kinds' order), edition, diameter and thickness,
  // smaller first.
  std::vector<SummaryRow> Rows() const;
  // The same with their keys.
  std::vector<std::pair<Key, SummaryRow>> Groups() const;
  // The groups' keys alone, in order.
  std::vector<Key> Keys() const;
  // One group's row; none when no line is in it.
  std::optional<SummaryRow> RowOf(const Key& key) const;
  Changes TakeChanges();
  // The groups' rows one at a time, in order, for a reader that need not
  // hold them all (the calculation sheet of a long list).
  class Walk;

 private:
  struct Group;
  SummaryRow RowAt(const Key& key, const Group& group) const;
  Place PlaceOf(Kind kind, Column column, std::string_view text) const;
  std::string Label(Kind kind, Column column, const Place& place) const;
  void Add(std::string_view diameter, std::string_view thickness, std::string_view measured,
           const Results& results, int sign);
  // Counts results into the group of key or out of it; measured is its
  // metres or pieces, none where a kind that measures could not sum them.
  void Count(const Key& key, const Results& results, bool measures,
             std::optional<__int128> measured, int sign);

  SummaryBrackets brackets_;
  char separator_;
  // A group's sums: the three quantities, and a pipe's metres or a counted
  // kind's pieces in billionths, exactly.
  struct Group {
    Sums sums;  // a group is of one kind
    __int128 measured = 0;
    long unmeasured = 0;  // lines whose length or count is past what can be summed
  };
  std::map<Key, Group> groups_;
  ChangeLog<Key> changed_;  // since last taken
};

class Summary::Walk {
 public:
  // From the group at from (0: the first). The summary must not change
  // while it is walked.
  explicit Walk(const Summary& summary, std::size_t from = 0);
  // The next group's row into row; false after the last.
  bool Next(SummaryRow& row);

 private:
  const Summary* summary_;
  std::map<Key, Group>::const_iterator at_;
};

// The summary as a table: its captions, and each group's cells as shown.
inline constexpr std::size_t kSummaryColumns = 10;
// Where the three sums start among them; those before are texts, the
// counts among them (行数, 长度, 数量) numbers.
inline constexpr std::size_t kSummarySums = 7;
const std::array<std::string_view, kSummaryColumns>& SummaryCaptions();
std::array<std::string, kSummaryColumns> SummaryCells(const SummaryRow& row);

}  // namespace linelist
