#include "linelist/lines/bill.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "linelist/words/numbers.h"
#include "linelist/words/pipe_series.h"
#include "quantities/quantities.h"

namespace linelist {

using quantities::Number;

namespace {

// Quantities are kept in units of 10^-9 of their unit: a shown hundredth is
// 10^7 of them, and a length typed with up to nine decimals is exact.
constexpr __int128 kUnit = kBillion;
constexpr __int128 kPerHundredth = kUnit / 100;

// What a line's quantity is measured by for an item.
enum class Measure { Area, Length, Volume, Surface };

// The table of which line feeds which item: a kind and a work, the item's
// code and names, and how the item describes and measures the line. One
// place for the bill's choices (docs/bill.md says why each is so).
struct ItemRule {
  FeedRule feed;
  std::string_view subject;  // what the work is on: 对象, and the norm lines' words
  // Pipe painting and anti-corrosion: metres of centre line in a 2024 bill,
  // in a 2013 one as the list chooses; otherwise the work's own measure.
  bool pipeLength = false;
  // The feature that gives the line's size ("管道外径", "阀门规格"), and
  // whether only the 2024 edition has it.
  std::string_view sizeLabel = {};
  bool size2024 = false;
  // A traced pipe's insulation is laid on the widened (equivalent) diameter:
  // that diameter describes its item and its norm bracket.
  bool insulatedDiameter = false;
  std::string_view form = {};  // 设备形式 of vessel insulation
  // The kind whose summary brackets split the item's insulation norm lines.
  Kind brackets = Kind::None;
  std::string_view materialLabel = "绝热材料品种";
};

constexpr std::string_view kLayers = "防潮层、保护层";

constexpr ItemRule kRules[] = {
    {{Kind::Pipe, Work::Painting, "031201001", "管道刷油", "管道刷油"},
     "管道",
     true,
     "管道外径",
     true},
    {{Kind::Pipe, Work::AntiCorrosion, "031202002", "管道防腐蚀", "非埋地管道防腐蚀"},
     "管道",
     true,
     "管道外径",
     true},
    {{Kind::Pipe, Work::Insulation, "031208002", "管道绝热", "其他管道绝热"},
     "管道",
     false,
     "管道外径",
     false,
     true,
     {},
     Kind::Pipe},
    {{Kind::Pipe, Work::VapourBarrier, "031208007", kLayers, kLayers}, "管道"},
    {{Kind::Pipe, Work::Jacket, "031208007", kLayers, kLayers}, "管道"},
    {{Kind::Vessel, Work::Painting, "031201002", "设备与矩形管道刷油", "设备与矩形管道刷油"},
     "设备"},
    {{Kind::Vessel, Work::AntiCorrosion, "031202001", "设备防腐蚀", "设备防腐蚀"}, "设备"},
    {{Kind::Vessel, Work::Insulation, "031208001", "设备绝热", "设备绝热"},
     "设备",
     false,
     {},
     false,
     false,
     {},
     Kind::Vessel},
    {{Kind::Vessel, Work::VapourBarrier, "031208007", kLayers, kLayers}, "设备"},
    {{Kind::Vessel, Work::Jacket, "031208007", kLayers, kLayers}, "设备"},
    {{Kind::Dome, Work::Painting, "031201002", "设备与矩形管道刷油", "设备与矩形管道刷油"}, "设备"},
    {{Kind::Dome, Work::AntiCorrosion, "031202001", "设备防腐蚀", "设备防腐蚀"}, "设备"},
    {{Kind::Dome, Work::Insulation, "031208001", "设备绝热", "设备绝热"},
     "设备",
     false,
     {},
     false,
     false,
     "拱顶",
     Kind::Dome},
    {{Kind::Dome, Work::VapourBarrier, "031208007", kLayers, kLayers}, "设备"},
    {{Kind::Dome, Work::Jacket, "031208007", kLayers, kLayers}, "设备"},
    // Fittings feed no painting item: the pipe's painting covers them.
    {{Kind::Valve, Work::Insulation, "031208004", "阀门绝热", "阀门绝热"},
     "阀门",
     false,
     "阀门规格",
     false,
     false,
     {},
     Kind::Valve,
     "绝热材料"},
    {{Kind::Valve, Work::VapourBarrier, "031208007", kLayers, kLayers}, "阀门"},
    {{Kind::Valve, Work::Jacket, "031208007", kLayers, kLayers}, "阀门"},
    {{Kind::Flange, Work::Insulation, "031208005", "法兰绝热", "法兰绝热"},
     "法兰",
     false,
     "法兰规格",
     false,
     false,
     {},
     Kind::Flange,
     "绝热材料"},
    {{Kind::Flange, Work::VapourBarrier, "031208007", kLayers, kLayers}, "法兰"},
    {{Kind::Flange, Work::Jacket, "031208007", kLayers, kLayers}, "法兰"},
    // An elbow is insulated with its pipe, and split by the pipes' brackets.
    {{Kind::Elbow, Work::Insulation, "031208002", "管道绝热", "其他管道绝热"},
     "管道",
     false,
     "管道外径",
     false,
     false,
     {},
     Kind::Pipe},
    {{Kind::Elbow, Work::VapourBarrier, "031208007", kLayers, kLayers}, "管道"},
    {{Kind::Elbow, Work::Jacket, "031208007", kLayers, kLayers}, "管道"},
    // A turn-up's lining or coating is measured by its area, which a 2024
    // pipe item measured in metres has no place for; ordinary painting of
    // it is the pipe's.
    {{Kind::Turnup, Work::AntiCorrosion, "031202001", "设备防腐蚀", "设备防腐蚀"}, "法兰翻边"},
    // A rectangular duct is painted by its surface and insulated as a
    // ventilation duct; the appendix has no anti-corrosion item for one.
    {{Kind::Duct, Work::Painting, "031201002", "设备与矩形管道刷油", "设备与矩形管道刷油"},
     "通风管道"},
    {{Kind::Duct, Work::Insulation, "031208003", "通风管道绝热", "通风管道绝热"},
     "通风管道",
     false,
     {},
     false,
     false,
     {},
     Kind::Duct},
    {{Kind::Duct, Work::VapourBarrier, "031208007", kLayers, kLayers}, "通风管道"},
    {{Kind::Duct, Work::Jacket, "031208007", kLayers, kLayers}, "通风管道"},
};

const ItemRule* RuleFor(Kind kind, Work work) {
  for (const ItemRule& rule : kRules) {
    if (rule.feed.kind == kind && rule.feed.work == work) return &rule;
  }
  return nullptr;
}

std::string_view Field(const Layout& layout, std::span<const std::string_view> fields,
                       Column column) {
  const int i = layout[column];
  return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? fields[i] : std::string_view();
}

constexpr std::string_view kOrdinals[] = {"一", "二", "三", "四", "五",
                                          "六", "七", "八", "九", "十"};

// "第一遍", …, "第十遍", then figures.
std::string CoatOrdinal(int coat) {
  if (coat >= 1 && coat <= 10) return "第" + std::string(kOrdinals[coat - 1]) + "遍";
  return "第" + std::to_string(coat) + "遍";
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

}  // namespace

// One item a line feeds: the item's key, descriptions and this line's
// quantities.
struct Bill::Contribution {
  const ItemRule* rule;
  std::string code;
  std::string_view name;
  std::string unit;
  std::vector<std::string> features;
  __int128 quantity = 0;
  bool exact = true;  // false: a length beyond what the bill can sum
  std::string shown;  // the line's own quantity as it shows it
  struct NormPart {
    std::string description;
    std::string_view unit;
    int places;
    __int128 quantity;
  };
  std::vector<NormPart> norm;
  // The code, then each feature after its length, which the item's
  // features are read back from.
  std::string Key() const {
    std::string key = code;
    for (const std::string& f : features) key += '\x1f' + std::to_string(f.size()) + ':' + f;
    return key;
  }
};

std::vector<std::string> Bill::Item::Features() const {
  std::vector<std::string> features;
  std::string_view rest(*key);
  rest.remove_prefix(std::min(rest.size(), code.size()));
  while (rest.size() > 1 && rest.front() == '\x1f') {
    rest.remove_prefix(1);
    const std::size_t colon = rest.find(':');
    const std::size_t size = std::stoul(std::string(rest.substr(0, colon)));
    features.emplace_back(rest.substr(colon + 1, size));
    rest.remove_prefix(colon + 1 + size);
  }
  return features;
}

std::span<const FeedRule> FeedRules() {
  static const std::vector<FeedRule> rules = [] {
    std::vector<FeedRule> out;
    for (const ItemRule& rule : kRules) out.push_back(rule.feed);
    return out;
  }();
  return rules;
}

std::string BillRow::FeatureText() const {
  return Joined(features, "\n");
}

Bill::Bill(WorkDefaults defaults, SummaryBrackets brackets, char decimalSeparator)
    : defaults_(std::move(defaults)),
      brackets_(std::move(brackets)),
      separator_(decimalSeparator),
      items_(1) {}

Bill::Bill(const Bill& other)
    : defaults_(other.defaults_),
      brackets_(other.brackets_),
      separator_(other.separator_),
      ids_(other.ids_),
      items_(other.items_),
      changed_(other.changed_) {
  for (const auto& [key, id] : ids_) items_[id].key = &key;
}

Bill& Bill::operator=(const Bill& other) {
  if (this != &other) *this = Bill(other);
  return *this;
}

std::vector<Bill::Contribution> Bill::Contributions(const Layout& layout,
                                                    std::span<const std::string_view> fields,
                                                    const Results& results) const {
  std::vector<Contribution> out;
  if (results.fault || results.kind == Kind::None) return out;
  const Kind kind = results.kind;
  const auto text = [&](Column column, const std::string& fallback) {
    const std::string_view own = Trimmed(Field(layout, fields, column));
    return own.empty() ? std::string_view(Trimmed(fallback)) : own;
  };
  const std::string_view material = text(Column::InsulationMaterial, defaults_.insulationMaterial);
  const std::string_view jacket = text(Column::Jacket, defaults_.jacket);
  const std::string_view jacketThickness = text(Column::JacketThickness, defaults_.jacketThickness);
  const std::string_view barrier = text(Column::VapourBarrier, defaults_.vapourBarrier);
  const std::string_view rust = text(Column::RustRemoval, defaults_.rustRemoval);
  const std::string_view coating = text(Column::Coating, defaults_.coating);
  const std::string_view item = text(Column::CoatingItem, defaults_.coatingItem);
  const bool metres =
      defaults_.standard == BoqStandard::E2024 || defaults_.pipeUnit == PipeCoatingUnit::Metres;
  const bool edition2024 = defaults_.standard == BoqStandard::E2024;

  // The numbers the line was computed with, as it reads them.
  const auto number = [&](std::string_view field) -> std::optional<Number> {
    try {
      return ParseListNumber(Trimmed(field), separator_);
    } catch (const quantities::Error&) {
      return std::nullopt;
    }
  };
  std::optional<Number> own, insulated, thickness;
  if (KindUses(kind, Column::Diameter)) {
    const std::string_view field = Field(layout, fields, Column::Diameter);
    const std::string_view outer =
        OuterDiameterOfField(field, layout.nominalDiameter, results.rule.series);
    own =
        outer.empty() ? number(field) : std::optional<Number>(quantities::ParseNumber(outer, '.'));
    insulated = results.equivalentDiameter.empty() ? own : number(results.equivalentDiameter);
  }
  if (KindUses(kind, Column::Thickness))
    thickness = number(Field(layout, fields, Column::Thickness));
  // A pipe in layers is insulated whatever its field reads as one number.
  const bool insulatedLine = !results.layers.empty() || (thickness && *thickness > 0);
  const auto mm = [&](Number value) { return quantities::FormatNumber(value, separator_); };

  std::vector<CoatingPart> parts;
  try {
    parts = ReadCoating(coating);
  } catch (const FaultError&) {
    parts.clear();  // Compute refused the line's own; the defaults were read
  }
  const std::optional<std::string> grade = RustGradeNamed(rust);
  const std::optional<CoatingItem> coatingItem = CoatingItemNamed(item);

  const auto start = [&](const ItemRule& rule) -> Contribution& {
    Contribution& c = out.emplace_back();
    c.rule = &rule;
    c.code = rule.feed.code;
    c.name = edition2024 ? rule.feed.name2024 : rule.feed.name2013;
    return c;
  };
  const auto feature = [](Contribution& c, std::string_view label, std::string_view value) {
    if (value.empty()) return;
    c.features.push_back(std::to_string(c.features.size() + 1) + "." + std::string(label) + "：" +
                         std::string(value));
  };
  const auto hundredths = [](std::int64_t h) { return static_cast<__int128>(h) * kPerHundredth; };
  const auto shownHundredths = [&](std::int64_t h) {
    return ShownBillionths(hundredths(h), 2, separator_);
  };

  // Painting or anti-corrosion, on the line's own surface.
  const bool coated = (!parts.empty() || (grade && !grade->empty())) && coatingItem;
  const Work coatWork =
      coatingItem == CoatingItem::AntiCorrosion ? Work::AntiCorrosion : Work::Painting;
  if (const ItemRule* rule = coated ? RuleFor(kind, coatWork) : nullptr) {
    Contribution& c = start(*rule);
    const bool painting = coatWork == Work::Painting;
    std::vector<std::string> paints, coats;
    for (const CoatingPart& part : parts) {
      if (std::find(paints.begin(), paints.end(), part.paint) == paints.end()) {
        paints.push_back(part.paint);
      }
      coats.push_back(CoatingPartText(part));
    }
    feature(c, "除锈级别", grade ? *grade : "");
    feature(c, painting ? "油漆品种" : "涂刷(喷)品种", Joined(paints, "、"));
    feature(c, painting ? "涂刷遍数、漆膜厚度" : "涂刷(喷)遍数、漆膜厚度", Joined(coats, "、"));
    // A price per metre is a price per size: a 2013 bill in metres splits
    // its pipes by diameter as the 2024 edition does.
    const bool sized = edition2024 || !rule->size2024 || (rule->pipeLength && metres);
    if (!rule->sizeLabel.empty() && sized && own) {
      feature(c, rule->sizeLabel, "Φ" + mm(*own));
    }
    const std::int64_t area = results.hundredths[0];
    if (rule->pipeLength && metres) {
      c.unit = "m";
      const std::string_view length = Trimmed(Field(layout, fields, Column::Length));
      const std::optional<__int128> exact = ExactBillionths(length, separator_);
      c.exact = exact.has_value();
      c.quantity = exact.value_or(0);
      c.shown = std::string(length);
    } else {
      c.unit = "m²";
      c.quantity = hundredths(area);
      c.shown = shownHundredths(area);
    }
    // The norm prices each coat, and the rust removal, on the area.
    const std::string word = std::string(rule->subject) + (painting ? "刷油" : "防腐蚀");
    const __int128 tens = hundredths(area) / 10;
    if (grade && !grade->empty()) {
      c.norm.push_back({std::string(rule->subject) + "除锈 " + *grade, "10m²", 3, tens});
    }
    for (const CoatingPart& part : parts) {
      if (part.coats == 0) {
        c.norm.push_back(
            {word + " " + part.paint + " 漆膜厚度" + part.film + "μm", "10m²", 3, tens});
      }
      for (int coat = 1; coat <= part.coats; ++coat) {
        c.norm.push_back({word + " " + part.paint + " " + CoatOrdinal(coat), "10m²", 3, tens});
      }
    }
  }

  if (!insulatedLine) return out;

  // Each layer of a pipe in layers is its own insulation, described by the
  // diameter it is laid on and its own thickness.
  struct Insulation {
    std::optional<Number> diameter;
    Number T;
    std::int64_t volume;
  };
  std::vector<Insulation> insulations;
  // A measured volume is the line's as a whole.
  const bool layered = !results.layers.empty() && !results.measured[2];
  Number layers = 0;
  for (const LayerResult& layer : results.layers) {
    const Number t = number(layer.thickness).value_or(0);
    layers = layers + t;
    if (layered) insulations.push_back({number(layer.diameter), t, layer.hundredths[2]});
  }
  const ItemRule* insulationRule = RuleFor(kind, Work::Insulation);
  if (!layered && insulationRule != nullptr) {
    insulations.push_back({insulationRule->insulatedDiameter ? insulated : own,
                           results.layers.empty() ? *thickness : layers, results.hundredths[2]});
  }
  for (const Insulation& insulation : insulations) {
    const ItemRule* rule = insulationRule;
    const Number T = insulation.T;
    Contribution& c = start(*rule);
    const std::optional<Number> diameter = insulation.diameter;
    feature(c, rule->materialLabel, material);
    feature(c, "绝热厚度", mm(T) + "mm");
    if (!rule->sizeLabel.empty() && diameter) feature(c, rule->sizeLabel, "Φ" + mm(*diameter));
    feature(c, "设备形式", rule->form);
    c.unit = "m³";
    c.quantity = hundredths(insulation.volume);
    c.shown = shownHundredths(insulation.volume);
    // The norm's brackets of diameter and thickness, as the 汇总 has them.
    const Brackets& b = brackets_.Of(rule->brackets);
    const auto bracket = [&](const std::vector<Number>& bounds, Number value,
                             std::string_view unit) {
      const auto shown = [&](std::size_t i) { return mm(bounds[i]); };
      if (bounds.empty()) return mm(value) + std::string(unit);
      const auto at = static_cast<std::size_t>(
          std::lower_bound(bounds.begin(), bounds.end(), value) - bounds.begin());
      if (at == 0) return "≤" + shown(0) + std::string(unit);
      if (at == bounds.size()) return ">" + shown(at - 1) + std::string(unit);
      return shown(at - 1) + "~" + shown(at) + std::string(unit);
    };
    std::string description = std::string(rule->subject) + "绝热";
    if (!material.empty()) description += " " + std::string(material);
    if (diameter) description += " Φ" + bracket(b.diameter, *diameter, "");
    description += " δ" + bracket(b.thickness, T, "mm");
    c.norm.push_back({description, "m³", 2, c.quantity});
  }

  // The layers over the insulation, on its outer surface.
  const auto layer = [&](Work work, std::string_view what, std::string_view layerMaterial,
                         std::string_view layerThickness) {
    const ItemRule* rule = RuleFor(kind, work);
    if (rule == nullptr) return;
    Contribution& c = start(*rule);
    std::string thicknessText;
    if (!layerThickness.empty()) {
      if (const auto t = number(layerThickness)) thicknessText = mm(*t) + "mm";
    }
    feature(c, "材料", layerMaterial);
    feature(c, "厚度", thicknessText);
    feature(c, "对象", rule->subject);
    c.unit = "m²";
    c.quantity = hundredths(results.hundredths[1]);
    c.shown = shownHundredths(results.hundredths[1]);
    std::string description = std::string(rule->subject) + std::string(what);
    if (!layerMaterial.empty()) description += " " + std::string(layerMaterial);
    if (!thicknessText.empty()) description += " " + thicknessText;
    c.norm.push_back({description, "10m²", 3, c.quantity / 10});
  };
  if (!barrier.empty()) layer(Work::VapourBarrier, "防潮层", barrier, {});
  if (!jacket.empty() || !jacketThickness.empty()) {
    layer(Work::Jacket, "保护层", jacket, jacketThickness);
  }
  return out;
}

void Bill::Add(const Layout& layout, std::span<const std::string_view> fields,
               const Results& results, int sign, LineItems* items) {
  if (items != nullptr) items->count = 0;
  for (Contribution& c : Contributions(layout, fields, results)) {
    const std::string key = c.Key();
    auto found = ids_.find(key);
    if (found == ids_.end()) {
      if (sign < 0) continue;  // never added
      found = ids_.emplace(key, static_cast<std::uint32_t>(items_.size())).first;
      Item& item = items_.emplace_back();
      item.code = std::move(c.code);
      item.name = c.name;
      item.unit = std::move(c.unit);
      item.key = &found->first;
    }
    Item& item = items_[found->second];
    // Past a few thousand, a reader takes every item anew anyway.
    changed_.Add(found->second, 4096);
    item.lines += sign;
    item.sum += sign * c.quantity;
    if (!c.exact) item.beyond += sign;
    for (Contribution::NormPart& part : c.norm) {
      auto norm = std::find_if(item.norm.begin(), item.norm.end(),
                               [&](const Norm& n) { return n.description == part.description; });
      if (norm == item.norm.end()) {
        norm = item.norm.insert(item.norm.end(), Norm{});
        norm->description = std::move(part.description);
        norm->unit = part.unit;
        norm->places = part.places;
      }
      norm->sum += sign * part.quantity;
      norm->lines += sign;
    }
    if (items != nullptr && items->count < LineItems::kMost) {
      items->ids[items->count++] = found->second;
    }
  }
}

void Bill::Add(const Layout& layout, std::span<const std::string> fields, const Results& results,
               int sign, LineItems* items) {
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  Add(layout, views, results, sign, items);
}

std::vector<LineFeed> Bill::FeedsOf(const Layout& layout, std::span<const std::string_view> fields,
                                    const Results& results) const {
  std::vector<LineFeed> feeds;
  for (Contribution& c : Contributions(layout, fields, results)) {
    const auto found = ids_.find(c.Key());
    feeds.push_back({c.rule->feed.work, c.code, found == ids_.end() ? 0u : found->second,
                     std::move(c.shown), std::move(c.unit)});
  }
  return feeds;
}

std::vector<LineFeed> Bill::FeedsOf(const Layout& layout, std::span<const std::string> fields,
                                    const Results& results) const {
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  return FeedsOf(layout, views, results);
}

namespace {

// The row's code: the item's 9 digits and its number among them.
std::string CodeOf(const std::string& code, std::uint32_t number) {
  char sequence[16];
  std::snprintf(sequence, sizeof sequence, "%03u", number);
  return code + sequence;
}

}  // namespace

std::vector<Bill::Numbered> Bill::Ordered(std::span<const std::uint32_t> firsts) const {
  std::map<std::string, std::uint32_t> next;  // per 9-digit code
  std::vector<Numbered> rows;
  rows.reserve(firsts.size());
  for (const std::uint32_t id : firsts) rows.push_back({id, ++next[items_[id].code]});
  // By the whole code as text, as a table sorts it.
  std::stable_sort(rows.begin(), rows.end(), [&](const Numbered& a, const Numbered& b) {
    return CodeOf(items_[a.id].code, a.number) < CodeOf(items_[b.id].code, b.number);
  });
  return rows;
}

Bill::Changes Bill::TakeChanges() {
  auto [all, ids] = changed_.Take();
  return {all, std::move(ids)};
}

std::uint32_t Bill::CodeNumberOf(std::uint32_t id) const {
  if (id == 0 || id >= items_.size()) return 0;
  return static_cast<std::uint32_t>(std::strtoul(items_[id].code.c_str(), nullptr, 10));
}

BillRow Bill::Row(const Numbered& numbered, bool norm) const {
  const Item& item = items_[numbered.id];
  BillRow row;
  row.id = numbered.id;
  row.code = CodeOf(item.code, numbered.number);
  row.name = item.name;
  row.features = item.Features();
  row.unit = item.unit;
  row.lines = item.lines;
  if (item.beyond == 0) {
    row.quantity = ShownBillionths(item.sum, 2, separator_);
    const __int128 h = (item.sum + kPerHundredth / 2) / kPerHundredth;
    row.hundredths =
        h < std::numeric_limits<std::int64_t>::max() ? static_cast<std::int64_t>(h) : 0;
  }
  for (const Norm& line : item.norm) {
    if (!norm || line.lines <= 0) continue;
    row.norm.push_back({line.description, std::string(line.unit),
                        ShownBillionths(line.sum, line.places, separator_)});
  }
  return row;
}

std::pair<std::string, std::string> Bill::Named(const Numbered& numbered) const {
  const Item& item = items_[numbered.id];
  return {CodeOf(item.code, numbered.number), std::string(item.name)};
}

std::vector<Bill::Numbered> Bill::Order() const {
  std::vector<std::uint32_t> firsts;
  for (std::uint32_t id = 1; id < items_.size(); ++id) {
    if (items_[id].lines > 0) firsts.push_back(id);
  }
  return Ordered(firsts);
}

std::vector<std::uint32_t> Bill::Firsts(std::span<const LineItems> order) const {
  std::vector<bool> seen(items_.size());
  std::vector<std::uint32_t> firsts;
  for (const LineItems& line : order) {
    for (const std::uint32_t id : line.Ids()) {
      if (id < items_.size() && !seen[id] && items_[id].lines > 0) {
        seen[id] = true;
        firsts.push_back(id);
      }
    }
  }
  for (std::uint32_t id = 1; id < items_.size(); ++id) {
    if (!seen[id] && items_[id].lines > 0) firsts.push_back(id);
  }
  return firsts;
}

std::vector<Bill::Numbered> Bill::Order(std::span<const LineItems> order) const {
  return Ordered(Firsts(order));
}

std::vector<BillRow> Bill::Rows() const {
  std::vector<BillRow> rows;
  for (const Numbered& numbered : Order()) rows.push_back(Row(numbered));
  return rows;
}

std::vector<BillRow> Bill::Rows(std::span<const LineItems> order) const {
  std::vector<BillRow> rows;
  for (const Numbered& numbered : Order(order)) rows.push_back(Row(numbered));
  return rows;
}

const std::array<std::string_view, kBillColumns>& BillCaptions() {
  static constexpr std::array<std::string_view, kBillColumns> kCaptions = {
      "序号",   "项目编码", "项目名称", "项目特征描述", "计量单位",
      "工程量", "综合单价", "合价",     "其中：暂估价"};
  return kCaptions;
}

std::array<std::string, kBillColumns> BillCells(const BillRow& row, std::size_t number) {
  return {std::to_string(number),
          row.code,
          row.name,
          row.FeatureText(),
          row.unit,
          row.quantity,
          {},
          {},
          {}};
}

}  // namespace linelist
