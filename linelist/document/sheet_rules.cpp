#include "linelist/document/sheet_rules.h"

#include <algorithm>

#include "linelist/document/document.h"

namespace linelist {

namespace {

// A known column's field on a line; empty where the list lacks the column.
std::string_view FieldOf(const Document& document, std::size_t row, Column column) {
  const int i = document.IndexOf(column);
  return i < 0 ? std::string_view() : document.Field(row, i);
}

}  // namespace

RuleParts OwnRule(const Document& document, std::size_t row) {
  const ResultFigures& r = document.FiguresOf(row);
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
  return LineReads(document, row, column);
}

namespace {

bool Reads(Kind kind, Column column, std::string_view tracingDiameter) {
  if (!KindUses(kind, column)) return false;
  if (column == Column::TracingGap || column == Column::Tracing) {
    return kind == Kind::Pipe && !tracingDiameter.empty();
  }
  return kind != Kind::None;
}

}  // namespace

bool LineReads(const Document& document, std::size_t row, Column column) {
  return Reads(document.FiguresOf(row).kind, column,
               FieldOf(document, row, Column::TracingDiameter));
}

bool LineReads(const Layout& layout, std::span<const std::string_view> fields, Kind kind,
               Column column) {
  const int tracing = layout[Column::TracingDiameter];
  return Reads(kind, column,
               tracing >= 0 && static_cast<std::size_t>(tracing) < fields.size()
                   ? fields[tracing]
                   : std::string_view());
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
