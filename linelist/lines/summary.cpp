#include "linelist/lines/summary.h"

#include <algorithm>
#include <iterator>

#include "linelist/words/numbers.h"
#include "linelist/words/pipe_series.h"

namespace linelist {

using quantities::Number;

namespace {

// The words of text, split at any of the separators.
std::vector<std::string_view> Words(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// A line's diameter as the number it was computed with: a DN size is the
// outer diameter of the series the line was read in, so DN50 is grouped
// with 57 and never left without a diameter. A traced pipe's is the widened
// diameter its insulation is laid on, as its bill item and norm bracket say.
std::string_view DiameterOf(std::string_view field, const Layout& layout, const Results& results,
                            char decimalSeparator, std::string& buffer) {
  const std::string_view outer =
      !results.equivalentDiameter.empty()
          ? std::string_view(results.equivalentDiameter)
          : OuterDiameterOfField(field, layout.nominalDiameter, results.rule.series);
  if (outer.empty()) return field;
  buffer.assign(outer);
  std::replace(buffer.begin(), buffer.end(), '.', decimalSeparator);
  return buffer;
}

std::optional<Number> Bound(std::string_view word, char decimalSeparator) {
  try {
    const Number value = quantities::ParseNumber(word, decimalSeparator);
    // Only a bound the list can keep: one with more digits than a number is
    // written with would be saved as another.
    const std::string kept = quantities::FormatNumber(value, decimalSeparator);
    if (value > 0 && quantities::ParseNumber(kept, decimalSeparator) == value) return value;
  } catch (const quantities::Error&) {
  }
  return std::nullopt;
}

void SortOnce(std::vector<Number>& bounds) {
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
}

}  // namespace

bool SummaryBrackets::Empty() const {
  return std::all_of(kinds.begin(), kinds.end(),
                     [](const Brackets& b) { return b.diameter.empty() && b.thickness.empty(); });
}

std::string BoundsText(std::span<const Number> bounds, char decimalSeparator) {
  std::string text;
  for (const Number bound : bounds) {
    if (!text.empty()) text += ' ';
    text += quantities::FormatNumber(bound, decimalSeparator);
  }
  return text;
}

std::optional<std::vector<Number>> ReadBounds(std::string_view text, char decimalSeparator) {
  std::vector<Number> bounds;
  for (const std::string_view word : Words(text, decimalSeparator == ',' ? " \t;" : " \t;,")) {
    const std::optional<Number> bound = Bound(word, decimalSeparator);
    if (!bound) return std::nullopt;
    bounds.push_back(*bound);
  }
  SortOnce(bounds);
  return bounds;
}

std::string BracketsText(const SummaryBrackets& brackets, char decimalSeparator,
                         Language language) {
  const bool chinese = language == Language::Chinese;
  std::string text;
  for (const KindNaming& k : Kinds()) {
    const Brackets& b = brackets.Of(k.kind);
    if (b.diameter.empty() && b.thickness.empty()) continue;
    if (!text.empty()) text += chinese ? "；" : "; ";
    text += chinese ? k.caption : k.name;
    if (!b.diameter.empty()) {
      text += (chinese ? " 直径 " : " d ") + BoundsText(b.diameter, decimalSeparator);
    }
    if (!b.thickness.empty()) {
      text += (chinese ? " 厚度 " : " t ") + BoundsText(b.thickness, decimalSeparator);
    }
  }
  return text;
}

std::optional<SummaryBrackets> ReadBrackets(std::string_view typed, char decimalSeparator) {
  // The Chinese words too, as a workbook shows them.
  std::string text(typed);
  for (std::size_t at; (at = text.find("；")) != std::string::npos;) text.replace(at, 3, ";");
  SummaryBrackets brackets;
  for (const std::string_view group : Words(text, ";")) {
    const std::vector<std::string_view> words = Words(group, " \t");
    if (words.empty()) continue;
    const Kind kind = KindNamed(words[0]);
    if (kind == Kind::None) return std::nullopt;
    std::vector<Number>* bounds = nullptr;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const bool d = words[i] == "d" || words[i] == "直径";
      if (d || words[i] == "t" || words[i] == "厚度") {
        bounds = d ? &brackets.Of(kind).diameter : &brackets.Of(kind).thickness;
        continue;
      }
      const std::optional<Number> bound = Bound(words[i], decimalSeparator);
      if (bounds == nullptr || !bound) return std::nullopt;
      bounds->push_back(*bound);
    }
  }
  for (Brackets& b : brackets.kinds) {
    SortOnce(b.diameter);
    SortOnce(b.thickness);
  }
  return brackets;
}

Summary::Summary(SummaryBrackets brackets, char decimalSeparator)
    : brackets_(std::move(brackets)), separator_(decimalSeparator) {}

Summary::Place Summary::PlaceOf(Kind kind, Column column, std::string_view text) const {
  Place place;
  if (!KindUses(kind, column)) return place;
  try {
    place.value = ParseListNumber(text, separator_);
  } catch (const quantities::Error&) {
    return place;  // a computed line read it; only a caller's mistake lands here
  }
  place.present = true;
  if (column == Column::Thickness && place.value == 0) {
    place.insulated = false;
    return place;
  }
  const Brackets& b = brackets_.Of(kind);
  const std::vector<Number>& bounds = column == Column::Diameter ? b.diameter : b.thickness;
  if (bounds.empty()) return place;
  // Each bound belongs to the bracket it closes.
  place.bracket = static_cast<std::size_t>(
      std::lower_bound(bounds.begin(), bounds.end(), place.value) - bounds.begin());
  place.value = 0;
  return place;
}

std::string Summary::Label(Kind kind, Column column, const Place& place) const {
  if (!place.present) return {};
  if (!place.insulated) return "不保温";
  const Brackets& b = brackets_.Of(kind);
  const std::vector<Number>& bounds = column == Column::Diameter ? b.diameter : b.thickness;
  if (bounds.empty()) return quantities::FormatNumber(place.value, separator_);
  const auto text = [&](std::size_t i) { return quantities::FormatNumber(bounds[i], separator_); };
  if (place.bracket == 0) return "≤" + text(0);
  if (place.bracket == bounds.size()) return ">" + text(bounds.size() - 1);
  return text(place.bracket - 1) + "~" + text(place.bracket);
}

void Summary::Add(std::string_view diameter, std::string_view thickness, std::string_view measured,
                  const Results& results, int sign) {
  if (results.fault || results.kind == Kind::None) return;
  // A pipe's length, a counted kind's count (1 when left empty).
  const bool measures = results.kind == Kind::Pipe || KindUses(results.kind, Column::Count);
  std::optional<__int128> exact;
  if (measures) {
    exact = Trimmed(measured).empty() && results.kind != Kind::Pipe
                ? std::optional<__int128>(kBillion)
                : ExactBillionths(measured, separator_);
  }
  // Each layer is priced on its own diameter and thickness, with its share;
  // a line with a measured figure is taken whole, as its shares no longer
  // add up to it.
  const bool layered = !results.layers.empty() && !results.Measured();
  for (const LayerResult& layer : layered ? results.layers : std::vector<LayerResult>{}) {
    Results part;
    part.kind = results.kind;
    part.rule = results.rule;
    part.hundredths = layer.hundredths;
    Count({results.kind, results.rule.edition,
           PlaceOf(results.kind, Column::Diameter, layer.diameter),
           PlaceOf(results.kind, Column::Thickness, layer.thickness)},
          part, measures, exact, sign);
  }
  if (layered) return;
  Count({results.kind, results.rule.edition,
         PlaceOf(results.kind, Column::Diameter, Trimmed(diameter)),
         PlaceOf(results.kind, Column::Thickness, Trimmed(thickness))},
        results, measures, exact, sign);
}

void Summary::Count(const Key& key, const Results& results, bool measures,
                    std::optional<__int128> measured, int sign) {
  // Past this many the changes are no longer listed: a reader that has
  // not taken them for so long takes everything anew.
  changed_.Add(key, std::max<std::size_t>(4096, groups_.size()));
  const auto add = [&](Group& group) {
    group.sums.Add(results, sign);
    if (measured) group.measured += sign * *measured;
    if (measures && !measured) group.unmeasured += sign;
  };
  if (sign > 0) {
    add(groups_[key]);
    return;
  }
  const auto group = groups_.find(key);
  if (group == groups_.end()) return;  // never counted: nothing to take out
  add(group->second);
  if (group->second.sums.lines == 0) groups_.erase(group);
}

void Summary::Add(const Layout& layout, std::span<const std::string_view> fields,
                  const Results& results, int sign) {
  const auto field = [&](Column column) {
    const int i = layout[column];
    return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? fields[i] : std::string_view();
  };
  std::string buffer;
  Add(DiameterOf(field(Column::Diameter), layout, results, separator_, buffer),
      field(Column::Thickness), field(results.kind == Kind::Pipe ? Column::Length : Column::Count),
      results, sign);
}

void Summary::Add(const Layout& layout, std::span<const std::string> fields, const Results& results,
                  int sign) {
  const auto field = [&](Column column) {
    const int i = layout[column];
    return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? std::string_view(fields[i])
                                                                 : std::string_view();
  };
  std::string buffer;
  Add(DiameterOf(field(Column::Diameter), layout, results, separator_, buffer),
      field(Column::Thickness), field(results.kind == Kind::Pipe ? Column::Length : Column::Count),
      results, sign);
}

SummaryRow Summary::RowAt(const Key& key, const Group& group) const {
  const auto& [kind, edition, diameter, thickness] = key;
  SummaryRow row{kind,
                 edition,
                 Label(kind, Column::Diameter, diameter),
                 Label(kind, Column::Thickness, thickness),
                 TotalsRow(kind, group.sums, separator_),
                 {},
                 {}};
  if (group.unmeasured == 0) {
    if (kind == Kind::Pipe) row.metres = ShownBillionths(group.measured, 2, separator_);
    if (KindUses(kind, Column::Count)) row.pieces = ShownBillionths(group.measured, 0, separator_);
  }
  return row;
}

std::optional<SummaryRow> Summary::RowOf(const Key& key) const {
  const auto group = groups_.find(key);
  if (group == groups_.end()) return std::nullopt;
  return RowAt(key, group->second);
}

std::vector<std::pair<Summary::Key, SummaryRow>> Summary::Groups() const {
  std::vector<std::pair<Key, SummaryRow>> groups;
  groups.reserve(groups_.size());
  for (const auto& [key, group] : groups_) groups.emplace_back(key, RowAt(key, group));
  return groups;
}

Summary::Walk::Walk(const Summary& summary, std::size_t from)
    : summary_(&summary), at_(summary.groups_.begin()) {
  std::advance(at_, std::min(from, summary.groups_.size()));
}

bool Summary::Walk::Next(SummaryRow& row) {
  if (at_ == summary_->groups_.end()) return false;
  row = summary_->RowAt(at_->first, at_->second);
  ++at_;
  return true;
}

std::vector<Summary::Key> Summary::Keys() const {
  std::vector<Key> keys;
  keys.reserve(groups_.size());
  for (const auto& group : groups_) keys.push_back(group.first);
  return keys;
}

std::vector<SummaryRow> Summary::Rows() const {
  std::vector<SummaryRow> rows;
  rows.reserve(groups_.size());
  for (auto& [key, row] : Groups()) rows.push_back(std::move(row));
  return rows;
}

Summary::Changes Summary::TakeChanges() {
  auto [all, keys] = changed_.Take();
  return {all, std::move(keys)};
}

const std::array<std::string_view, kSummaryColumns>& SummaryCaptions() {
  static constexpr std::array<std::string_view, kSummaryColumns> kCaptions = {
      "类型",    "定额版本", "直径(mm)",     "绝热层厚度(mm)",   "行数",
      "长度(m)", "数量(个)", "防腐面积(m2)", "绝热外表面积(m2)", "绝热体积(m3)"};
  return kCaptions;
}

std::array<std::string, kSummaryColumns> SummaryCells(const SummaryRow& row) {
  std::string kind;
  for (const KindNaming& k : Kinds()) {
    if (k.kind == row.kind) kind = k.caption;
  }
  return {kind,
          std::string(EditionName(row.edition)),
          row.diameter,
          row.thickness,
          std::to_string(row.totals.lines),
          row.metres,
          row.pieces,
          row.totals.shown[0],
          row.totals.shown[1],
          row.totals.shown[2]};
}

}  // namespace linelist
