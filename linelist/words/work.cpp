#include "linelist/words/work.h"

#include <algorithm>
#include <array>

#include "linelist/words/numbers.h"
#include "linelist/words/wording.h"

namespace linelist {

namespace {

// text with the spaces around it gone, ASCII and ideographic.
std::string_view Stripped(std::string_view text) {
  for (;;) {
    const std::string_view before = text;
    text = Trimmed(text);
    if (text.starts_with("\u3000")) text.remove_prefix(3);
    if (text.ends_with("\u3000")) text.remove_suffix(3);
    if (text == before) return text;
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Takes a whole number of coats off the end of text, in figures or in
// Chinese numerals; 0 when none is there.
int TakeCoats(std::string_view& text) {
  std::size_t digits = text.size();
  while (digits > 0 && IsDigit(text[digits - 1])) --digits;
  if (digits < text.size()) {
    const std::string_view figures = text.substr(digits);
    if (figures.size() > 3) return 0;
    int coats = 0;
    for (const char c : figures) coats = coats * 10 + (c - '0');
    text = text.substr(0, digits);
    return coats;
  }
  static constexpr std::pair<std::string_view, int> kNumerals[] = {
      {"十", 10}, {"一", 1}, {"二", 2}, {"两", 2}, {"三", 3}, {"四", 4},
      {"五", 5},  {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}};
  for (const auto& [numeral, value] : kNumerals) {
    if (text.ends_with(numeral)) {
      text.remove_suffix(numeral.size());
      return value;
    }
  }
  return 0;
}

// Takes a film thickness, a positive number, off the end of text; empty
// when none is there.
std::string TakeFilm(std::string_view& text) {
  std::size_t start = text.size();
  while (start > 0 && (IsDigit(text[start - 1]) || text[start - 1] == '.')) --start;
  const std::string_view figures = text.substr(start);
  if (figures.empty() || figures.front() == '.' || figures.back() == '.' ||
      std::count(figures.begin(), figures.end(), '.') > 1 ||
      figures.find_first_not_of("0.") == std::string_view::npos) {
    return {};
  }
  text = text.substr(0, start);
  return std::string(figures);
}

bool TakeSuffix(std::string_view& text, std::span<const std::string_view> suffixes) {
  for (const std::string_view suffix : suffixes) {
    if (text.size() < suffix.size()) continue;
    if (IsNamed(text.substr(text.size() - suffix.size()), suffix)) {
      text.remove_suffix(suffix.size());
      text = Stripped(text);
      return true;
    }
  }
  return false;
}

constexpr std::string_view kFilmUnits[] = {"\u03bcm", "\u00b5m", "um", "微米"};
constexpr std::string_view kCoatUnits[] = {"遍", "道"};

std::optional<CoatingPart> ReadPart(std::string_view part) {
  CoatingPart read;
  std::string_view rest = Stripped(part);
  // Film and coats in either order: "2遍80μm", "80μm2遍".
  for (int round = 0; round < 2; ++round) {
    std::string_view attempt = rest;
    if (read.film.empty() && TakeSuffix(attempt, kFilmUnits)) {
      std::string film = TakeFilm(attempt);
      if (film.empty()) return std::nullopt;
      read.film = std::move(film);
      rest = Stripped(attempt);
      continue;
    }
    attempt = rest;
    if (read.coats == 0 && TakeSuffix(attempt, kCoatUnits)) {
      read.coats = TakeCoats(attempt);
      if (read.coats <= 0) return std::nullopt;
      rest = Stripped(attempt);
    }
  }
  if (rest.empty() || (read.coats == 0 && read.film.empty())) return std::nullopt;
  // A paint's name ends in a word: "2.5遍" or "-2遍" left a figure or a sign
  // of a number that is no whole count of coats.
  const char last = rest.back();
  if (IsDigit(last) || last == '.' || last == '-' || last == '/') return std::nullopt;
  read.paint = std::string(rest);
  return read;
}

constexpr std::string_view kGrades[] = {"St2", "St3", "Sa1", "Sa2", "Sa2½", "Sa3"};

constexpr std::string_view kMaterials[] = {"岩棉管壳", "岩棉板",     "玻璃棉管壳", "玻璃棉毡",
                                           "硅酸铝棉", "复合硅酸盐", "聚氨酯泡沫", "橡塑",
                                           "泡沫玻璃", "憎水珍珠岩"};
constexpr std::string_view kJackets[] = {"镀锌铁皮", "铝皮", "不锈钢板", "玻璃布", "玻璃钢"};
constexpr std::string_view kJacketThicknesses[] = {"0.3", "0.5", "0.75", "1"};
constexpr std::string_view kBarriers[] = {"聚乙烯薄膜", "铝箔", "沥青玛蹄脂", "油毡纸"};
constexpr std::string_view kCoatings[] = {"红丹防锈漆2遍+调和漆2遍", "醇酸防锈漆2遍+醇酸磁漆2遍",
                                          "环氧富锌底漆2遍+环氧云铁中间漆1遍+聚氨酯面漆2遍",
                                          "沥青漆2遍", "银粉漆2遍"};
constexpr std::string_view kCoatingItems[] = {"刷油", "防腐蚀"};

Fault PropertyFault(Reason reason, Property property, std::string_view text) {
  return Fault{reason, std::string(PropertyName(property)), std::string(text)};
}

}  // namespace

std::vector<CoatingPart> ReadCoating(std::string_view text, std::string_view column) {
  std::string buffer;
  const std::string_view half = HalfWidth(text, buffer);
  std::vector<CoatingPart> parts;
  if (Stripped(half).empty()) return parts;
  // Parts joined by +, or by the 、 and ， (a comma once half width) that
  // estimators write between them as often.
  const auto next = [&](std::size_t from, std::size_t& width) {
    std::size_t end = half.size();
    width = 1;
    for (const std::string_view separator :
         {std::string_view("+"), std::string_view(","), std::string_view("、")}) {
      const std::size_t found = half.find(separator, from);
      if (found < end) {
        end = found;
        width = separator.size();
      }
    }
    return end;
  };
  std::size_t at = 0;
  for (;;) {
    std::size_t width = 1;
    const std::size_t end = next(at, width);
    const std::string_view part = half.substr(at, end - at);
    std::optional<CoatingPart> read = ReadPart(part);
    if (!read) {
      const std::string_view shown = Stripped(part).empty() ? half : Stripped(part);
      throw FaultError(Fault{Reason::NotCoating, std::string(column), std::string(shown)});
    }
    parts.push_back(std::move(*read));
    if (end == half.size()) break;
    at = end + width;
  }
  return parts;
}

std::string CoatingPartText(const CoatingPart& part) {
  std::string text = part.paint;
  if (part.coats > 0) text += std::to_string(part.coats) + "遍";
  if (!part.film.empty()) text += part.film + "μm";
  return text;
}

std::span<const std::string_view> RustGrades() {
  return kGrades;
}

std::optional<std::string> RustGradeNamed(std::string_view text) {
  std::string buffer;
  const std::string_view half = HalfWidth(text, buffer);
  std::string key;
  for (const char c : half) {
    if (c != ' ') key += c;
  }
  // "Sa2½级", as grades are often written.
  if (key.ends_with("级")) key.resize(key.size() - std::string_view("级").size());
  if (key.empty()) return std::string();
  for (const std::string_view other : {std::string_view("2.5"), std::string_view("21/2")}) {
    if (key.size() > other.size() && key.ends_with(other)) {
      key.replace(key.size() - other.size(), other.size(), "2½");
    }
  }
  for (const std::string_view grade : kGrades) {
    std::string lower(grade);
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    if (IsNamed(key, lower)) return std::string(grade);
  }
  return std::nullopt;
}

std::optional<CoatingItem> CoatingItemNamed(std::string_view text) {
  std::string buffer;
  text = Stripped(HalfWidth(text, buffer));
  if (text.empty() || text == "刷油" || IsNamed(text, "painting")) return CoatingItem::Painting;
  if (text == "防腐蚀" || text == "防腐" || IsNamed(text, "anticorrosion") ||
      IsNamed(text, "anti-corrosion")) {
    return CoatingItem::AntiCorrosion;
  }
  return std::nullopt;
}

std::string_view CoatingItemCaption(CoatingItem item) {
  return item == CoatingItem::Painting ? "刷油" : "防腐蚀";
}

std::optional<BoqStandard> BoqStandardNamed(std::string_view text) {
  std::string buffer;
  text = Stripped(HalfWidth(text, buffer));
  if (text.empty() || text == "2024") return BoqStandard::E2024;
  if (text == "2013") return BoqStandard::E2013;
  return std::nullopt;
}

std::string_view BoqStandardName(BoqStandard standard) {
  return standard == BoqStandard::E2013 ? "2013" : "2024";
}

std::string_view BoqStandardTitle(BoqStandard standard) {
  return standard == BoqStandard::E2013 ? "GB 50856-2013" : "GB/T 50856-2024";
}

std::optional<PipeCoatingUnit> PipeCoatingUnitNamed(std::string_view text) {
  std::string buffer;
  text = Stripped(HalfWidth(text, buffer));
  if (text.empty() || IsNamed(text, "m2") || text == "m²" || text == "㎡" || text == "平方米") {
    return PipeCoatingUnit::SquareMetres;
  }
  if (IsNamed(text, "m") || text == "米") return PipeCoatingUnit::Metres;
  return std::nullopt;
}

std::optional<Fault> CheckWorkField(Column column, std::string_view text, char decimalSeparator) {
  const std::string name(ColumnName(column));
  switch (column) {
    case Column::Coating:
      try {
        ReadCoating(text, name);
      } catch (const FaultError& e) {
        return e.fault();
      }
      return std::nullopt;
    case Column::RustRemoval:
      if (RustGradeNamed(text)) return std::nullopt;
      return Fault{Reason::NotRustGrade, name, std::string(text)};
    case Column::CoatingItem:
      if (CoatingItemNamed(text)) return std::nullopt;
      return Fault{Reason::NotCoatingItem, name, std::string(text)};
    case Column::JacketThickness: {
      if (Stripped(text).empty()) return std::nullopt;
      quantities::Number value;
      try {
        value = ParseListNumber(Stripped(text), decimalSeparator);
      } catch (const quantities::Error& e) {
        return FaultOf(e, name);
      }
      if (!(value >= 0)) return Fault{Reason::NotZeroOrMore, name, std::string(text)};
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

WorkDefaults ReadWorkDefaults(std::span<const std::string_view, kWorkProperties> texts,
                              char decimalSeparator) {
  // The defaults of the work columns read as those columns do.
  constexpr Column kColumns[] = {
      Column::InsulationMaterial, Column::Jacket,  Column::JacketThickness, Column::VapourBarrier,
      Column::RustRemoval,        Column::Coating, Column::CoatingItem};
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    if (auto fault = CheckWorkField(kColumns[i], texts[i], decimalSeparator)) {
      fault->column = PropertyName(kWorkProperty[i]);
      throw FaultError(std::move(*fault));
    }
  }
  WorkDefaults defaults;
  std::string* fields[] = {&defaults.insulationMaterial, &defaults.jacket,
                           &defaults.jacketThickness,    &defaults.vapourBarrier,
                           &defaults.rustRemoval,        &defaults.coating,
                           &defaults.coatingItem};
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = texts[i];
  const std::optional<BoqStandard> standard = BoqStandardNamed(texts[7]);
  if (!standard)
    throw FaultError(PropertyFault(Reason::NotBoqStandard, kWorkProperty[7], texts[7]));
  defaults.standard = *standard;
  const std::optional<PipeCoatingUnit> unit = PipeCoatingUnitNamed(texts[8]);
  if (!unit) throw FaultError(PropertyFault(Reason::NotBoqUnit, kWorkProperty[8], texts[8]));
  defaults.pipeUnit = *unit;
  return defaults;
}

std::span<const std::string_view> CommonValues(Column column) {
  switch (column) {
    case Column::InsulationMaterial:
      return kMaterials;
    case Column::Jacket:
      return kJackets;
    case Column::JacketThickness:
      return kJacketThicknesses;
    case Column::VapourBarrier:
      return kBarriers;
    case Column::RustRemoval:
      return kGrades;
    case Column::Coating:
      return kCoatings;
    case Column::CoatingItem:
      return kCoatingItems;
    default:
      return {};
  }
}

}  // namespace linelist
