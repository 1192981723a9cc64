#include "linelist/line_rules.h"

#include <algorithm>

#include "linelist/document.h"

namespace linelist {

std::string_view KindCaption(Kind kind) {
  for (const KindNaming& k : Kinds()) {
    if (k.kind == kind) return k.caption;
  }
  return {};
}

std::string ResultCaption(Kind kind, std::size_t quantity) {
  static constexpr std::string_view kPipe[] = {"防腐面积", "绝热层外表面积", "绝热层体积"};
  static constexpr std::string_view kVessel[] = {"设备防腐面积", "设备绝热后表面积",
                                                 "设备绝热后体积"};
  if (kind == Kind::Vessel) return std::string(kVessel[quantity]);
  if (kind == Kind::Pipe) return std::string(kPipe[quantity]);
  return std::string(KindCaption(kind)) + std::string(kPipe[quantity]);
}

namespace {

// A known column's field on a line; empty where the list lacks the column.
std::string_view FieldOf(const Document& document, std::size_t row, Column column) {
  const int i = document.IndexOf(column);
  return i < 0 ? std::string_view() : std::string_view(document.Field(row, i));
}

}  // namespace

RuleParts OwnRule(const Document& document, std::size_t row) {
  const Results& r = document.ResultsOf(row);
  if (r.fault || r.kind == Kind::None) return {};
  const RuleParts taken = TakenFromList(r.kind, FieldOf(document, row, Column::Edition),
                                        FieldOf(document, row, Column::HeadFactor));
  const Rule& list = document.Defaults();
  return {!taken.edition && r.rule.edition != list.edition,
          !taken.headFactor && r.rule.headFactor != list.headFactor};
}

bool ShowsDefault(const Document& document, std::size_t row, Column column) {
  if (document.IndexOf(column) < 0 || !FieldOf(document, row, column).empty() ||
      DefaultText(column).empty()) {
    return false;
  }
  const Kind kind = document.ResultsOf(row).kind;
  if (!KindUses(kind, column)) return false;
  if (column == Column::TracingGap || column == Column::Tracing) {
    return kind == Kind::Pipe && !FieldOf(document, row, Column::TracingDiameter).empty();
  }
  return kind != Kind::None;
}

NamedFields PageRuleFields(const NamedFields& fields, const Rule& listDefaults,
                           char decimalSeparator) {
  const Rule page;
  NamedFields added;
  if (listDefaults.edition != page.edition) {
    added.emplace_back(ColumnName(Column::Edition), EditionName(page.edition));
  }
  const bool vessel = std::any_of(fields.begin(), fields.end(), [](const auto& field) {
    return ColumnNamed(field.first) == Column::Kind && KindNamed(field.second) == Kind::Vessel;
  });
  if (vessel && listDefaults.headFactor != page.headFactor) {
    added.emplace_back(ColumnName(Column::HeadFactor),
                       quantities::FormatNumber(page.headFactor, decimalSeparator));
  }
  return added;
}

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

std::vector<std::string_view> MissingColumns(const Document& document) {
  std::vector<std::string_view> missing;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const auto column = static_cast<Column>(c);
    if (document.IndexOf(column) < 0) missing.push_back(ColumnName(column));
  }
  const std::vector<std::string>& header = document.Header();
  for (std::string_view free : SheetFreeColumns()) {
    if (std::none_of(header.begin(), header.end(),
                     [&](const std::string& h) { return FreeColumnNamed(h) == free; })) {
      missing.push_back(free);
    }
  }
  return missing;
}

}  // namespace linelist
