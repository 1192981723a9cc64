#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/document/sheet_rules.h"
#include "linelist/lines/doubts.h"
#include "linelist/lines/page_line.h"

namespace {

using linelist::Column;
using linelist::Document;
using linelist::Kind;
using linelist::RuleParts;
using Fields = std::vector<std::pair<Column, std::string>>;

// A list with every known column and one line of the given fields.
Document OneLine(const Fields& fields) {
  Document document('.');
  std::vector<std::string> line(document.ColumnCount());
  for (const auto& [column, text] : fields) line[document.IndexOf(column)] = text;
  document.InsertRows(0, {line});
  return document;
}

TEST(LineRules, EachKindHasItsChineseCaption) {
  const std::pair<Kind, std::string> cases[] = {
      {Kind::Pipe, "管道"},       {Kind::Vessel, "设备"}, {Kind::Valve, "阀门"},
      {Kind::Flange, "法兰"},     {Kind::Elbow, "弯头"},  {Kind::Dome, "拱顶"},
      {Kind::Turnup, "法兰翻边"}, {Kind::None, ""},
  };
  for (const auto& [kind, caption] : cases) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(linelist::KindCaption(kind), caption);
  }
}

// Which parts a line takes from the list, and what a change of the list's
// defaults then does to its results: a part the line sets itself stays.
// Lines of two editions are summed apart; a kind with both gets its
// sub-total after them, and the grand totals follow the same way.
TEST(LineRules, SummaryTotalsKeepEachEditionApart) {
  linelist::Document document('.');
  const auto line = [&](const char* kind, const char* diameter, const char* edition) {
    std::vector<std::string> fields(document.ColumnCount());
    fields[document.IndexOf(linelist::Column::Kind)] = kind;
    fields[document.IndexOf(linelist::Column::Diameter)] = diameter;
    fields[document.IndexOf(linelist::Column::Length)] =
        kind == std::string("设备") ? "3000" : "10";
    fields[document.IndexOf(linelist::Column::Thickness)] = "50";
    fields[document.IndexOf(linelist::Column::Edition)] = edition;
    return fields;
  };
  document.InsertRows(
      0, {line("管道", "100", ""), line("管道", "100", "2015"), line("管道", "57", "2000"),
          line("设备", "1000", "2015"), line("管道", "1o", "2015")});
  linelist::EditionTotals totals;
  for (std::size_t row = 0; row < document.RowCount(); ++row) totals.Add(document.ResultsOf(row));
  std::vector<std::string> rows;
  for (const linelist::KindTotals& t : totals.Rows('.')) {
    rows.push_back(std::string(linelist::KindCaption(t.kind)) + " " +
                   (t.edition ? std::string(linelist::EditionName(*t.edition)) : "both") + " " +
                   std::to_string(t.lines) + " " + t.shown[0] + " " + t.shown[1]);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "管道 2000 2 4.93 12.05",  // 3.14 + 1.79; 6.70 + 5.35
                      "管道 2015 1 3.14 6.44",
                      "管道 both 3 8.07 18.49",
                      "设备 2015 1 10.68 11.95",
                      " 2000 2 4.93 12.05",
                      " 2015 2 13.82 18.39",  // 3.14 + 10.68; 6.44 + 11.95
                      " both 4 18.75 30.44",
                  }));
}

TEST(LineRules, ALineTakesFromTheListThePartsItLeavesBlank) {
  struct Case {
    const char* name;
    const char* kind;
    const char* edition;
    const char* headFactor;
    RuleParts taken;
  } cases[] = {
      {"pipe, nothing set", "pipe", "", "", {true, true}},
      {"pipe, own edition", "pipe", "2000", "", {false, true}},
      {"pipe, edition of spaces", "pipe", "  ", "", {true, true}},
      {"pipe, head factor unused", "pipe", "", "1.4", {true, true}},
      {"vessel, nothing set", "vessel", "", "", {true, true}},
      {"vessel, own head factor", "vessel", "", "1.4", {true, false}},
      {"vessel, both its own", "vessel", "2000", "1.4", {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Kind kind = linelist::KindNamed(c.kind);
    EXPECT_EQ(linelist::TakenFromList(kind, c.edition, c.headFactor), c.taken);

    Document document = OneLine({{Column::Kind, c.kind},
                                 {Column::Diameter, "1000"},
                                 {Column::Length, "3000"},
                                 {Column::Thickness, "50"},
                                 {Column::Edition, c.edition},
                                 {Column::HeadFactor, c.headFactor}});
    document.SetDefaults("2015", "1.5");
    const linelist::Rule& rule = document.ResultsOf(0).rule;
    EXPECT_EQ(rule.edition == quantities::Edition::E2015, c.taken.edition);
    if (kind == Kind::Vessel) {
      EXPECT_EQ(rule.headFactor, c.taken.headFactor ? 1.5L : 1.4L);
    }
    // And back: the lines that follow the list follow it again.
    document.SetDefaults("", "");
    const Document fresh = OneLine({{Column::Kind, c.kind},
                                    {Column::Diameter, "1000"},
                                    {Column::Length, "3000"},
                                    {Column::Thickness, "50"},
                                    {Column::Edition, c.edition},
                                    {Column::HeadFactor, c.headFactor}});
    EXPECT_EQ(document.ResultsOf(0).insulationSurface, fresh.ResultsOf(0).insulationSurface);
    EXPECT_EQ(document.ResultsOf(0).rule, fresh.ResultsOf(0).rule);
  }
}

TEST(LineRules, AHeadFactorOfSpacesIsTheVesselsOwnAndAtFault) {
  EXPECT_FALSE(linelist::TakenFromList(Kind::Vessel, "", " ").headFactor);
  const Document document = OneLine({{Column::Kind, "vessel"},
                                     {Column::Diameter, "1000"},
                                     {Column::Length, "3000"},
                                     {Column::Thickness, "50"},
                                     {Column::HeadFactor, " "}});
  ASSERT_TRUE(document.ResultsOf(0).fault);
  EXPECT_EQ(document.ResultsOf(0).fault->column, "head_factor");
  EXPECT_EQ(linelist::OwnRule(document, 0), (RuleParts{false, false}));
}

// What the sheet marks: a computed line's own rule where it differs from the
// list's, before and after the list's defaults change.
TEST(LineRules, OwnRuleIsWhatDiffersFromTheList) {
  struct Case {
    const char* name;
    Fields fields;
    RuleParts own;           // under the program's own defaults, 2000 and 1.6
    RuleParts ownUnder2015;  // under 2015 and 1.5
  } cases[] = {
      {"pipe following the list",
       {{Column::Kind, "pipe"},
        {Column::Diameter, "100"},
        {Column::Length, "10"},
        {Column::Thickness, "50"}},
       {false, false},
       {false, false}},
      {"pipe of 2015",
       {{Column::Kind, "pipe"},
        {Column::Diameter, "100"},
        {Column::Length, "10"},
        {Column::Thickness, "50"},
        {Column::Edition, "2015"}},
       {true, false},
       {false, false}},
      {"pipe of 2000",
       {{Column::Kind, "pipe"},
        {Column::Diameter, "100"},
        {Column::Length, "10"},
        {Column::Thickness, "50"},
        {Column::Edition, "2000"}},
       {false, false},
       {true, false}},
      {"pipe with an unused head factor",
       {{Column::Kind, "pipe"},
        {Column::Diameter, "100"},
        {Column::Length, "10"},
        {Column::Thickness, "50"},
        {Column::HeadFactor, "1.4"}},
       {false, false},
       {false, false}},
      {"vessel of head factor 1.6",
       {{Column::Kind, "vessel"},
        {Column::Diameter, "1000"},
        {Column::Length, "3000"},
        {Column::Thickness, "50"},
        {Column::HeadFactor, "1.6"}},
       {false, false},
       {false, true}},
      {"vessel of head factor 1.4",
       {{Column::Kind, "vessel"},
        {Column::Diameter, "1000"},
        {Column::Length, "3000"},
        {Column::Thickness, "50"},
        {Column::HeadFactor, "1.4"}},
       {false, true},
       {false, true}},
      {"vessel in error",
       {{Column::Kind, "vessel"},
        {Column::Diameter, "x"},
        {Column::Thickness, "50"},
        {Column::Edition, "2015"},
        {Column::HeadFactor, "1.4"}},
       {false, false},
       {false, false}},
      {"no kind", {{Column::Edition, "2015"}}, {false, false}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document document = OneLine(c.fields);
    EXPECT_EQ(linelist::OwnRule(document, 0), c.own);
    document.SetDefaults("2015", "1.5");
    EXPECT_EQ(linelist::OwnRule(document, 0), c.ownUnder2015);
  }
}

TEST(LineRules, ALineShowsTheDefaultsItUses) {
  const Fields pipe = {
      {Column::Kind, "pipe"}, {Column::Diameter, "100"}, {Column::Thickness, "50"}};
  Fields traced = pipe;
  traced.emplace_back(Column::TracingDiameter, "25");
  Fields gapTyped = traced;
  gapTyped.emplace_back(Column::TracingGap, "20");
  const Fields vessel = {
      {Column::Kind, "设备"}, {Column::Diameter, "1000"}, {Column::Thickness, "50"}};
  const Fields vesselInError = {
      {Column::Kind, "vessel"}, {Column::Diameter, "x"}, {Column::Thickness, "50"}};
  const Fields elbow = {
      {Column::Kind, "elbow"}, {Column::Diameter, "100"}, {Column::Thickness, "50"}};
  const Fields valve = {
      {Column::Kind, "valve"}, {Column::Diameter, "100"}, {Column::Thickness, "50"}};
  const Fields unknown = {{Column::Kind, "pump"}, {Column::Diameter, "100"}};

  struct Case {
    const char* name;
    const Fields& fields;
    Column column;
    bool shown;
  } cases[] = {
      {"pipe: edition", pipe, Column::Edition, true},
      {"pipe: no default for a diameter", pipe, Column::Length, false},
      {"pipe: heads are a vessel's", pipe, Column::Heads, false},
      {"pipe: head factor is a vessel's", pipe, Column::HeadFactor, false},
      {"untraced pipe: gap", pipe, Column::TracingGap, false},
      {"untraced pipe: arrangement", pipe, Column::Tracing, false},
      {"traced pipe: gap", traced, Column::TracingGap, true},
      {"traced pipe: arrangement", traced, Column::Tracing, true},
      {"traced pipe: gap typed", gapTyped, Column::TracingGap, false},
      {"vessel: heads", vessel, Column::Heads, true},
      {"vessel: head factor", vessel, Column::HeadFactor, true},
      {"vessel: edition", vessel, Column::Edition, true},
      {"vessel: arrangement is a pipe's", vessel, Column::Tracing, false},
      {"vessel in error: heads", vesselInError, Column::Heads, true},
      {"elbow: count", elbow, Column::Count, true},
      {"elbow: angle", elbow, Column::Angle, true},
      {"valve: count", valve, Column::Count, true},
      {"valve: angle is an elbow's", valve, Column::Angle, false},
      {"unknown kind: edition", unknown, Column::Edition, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linelist::ShowsDefault(OneLine(c.fields), 0, c.column), c.shown);
  }

  // A column the list lacks shows nothing.
  Document lacking({"kind", "diameter", "thickness"}, '.');
  lacking.InsertRows(0, {{"pipe", "100", "50"}});
  EXPECT_FALSE(linelist::ShowsDefault(lacking, 0, Column::Edition));
}

// A page computes by this program's edition and head factor; a line from it
// names them where the list's defaults differ.
TEST(LineRules, APagesLineKeepsThePagesRule) {
  using Named = linelist::NamedFields;
  struct Case {
    const char* name;
    const char* kind;
    linelist::Rule list;
    char separator;
    Named added;
  } cases[] = {
      {"pipe, list as the page", "管道", {}, '.', {}},
      {"pipe, list of 2015",
       "管道",
       {quantities::Edition::E2015, 1.6L},
       '.',
       {{"edition", "2000"}}},
      {"pipe, list's head factor unused", "管道", {quantities::Edition::E2000, 1.5L}, '.', {}},
      {"vessel, list's head factor",
       "设备",
       {quantities::Edition::E2000, 1.5L},
       '.',
       {{"head_factor", "1.6"}}},
      {"vessel, both differ",
       "vessel",
       {quantities::Edition::E2015, 1.5L},
       '.',
       {{"edition", "2000"}, {"head_factor", "1.6"}}},
      {"vessel, decimal comma",
       "设备",
       {quantities::Edition::E2000, 1.5L},
       ',',
       {{"head_factor", "1,6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Named fields = {{"kind", c.kind}, {"diameter", "1000"}, {"thickness", "50"}};
    EXPECT_EQ(linelist::PageRuleFields(fields, c.list, c.separator), c.added);
  }
}

TEST(LineRules, MissingColumnsAreTheKnownOnesThenLineAndNotes) {
  EXPECT_TRUE(linelist::MissingColumns(Document('.')).empty());
  const Document lacking({"kind", "diameter", "thickness", "备注", "length"}, '.');
  const std::vector<std::string_view> expected = {
      "heads", "tracing_diameter", "tracing_gap", "tracing", "nozzles", "count", "angle",
      "dome_radius", "dome_rise", "turnup_width", "edition", "head_factor",
      // The work a line is priced as.
      "insulation_material", "jacket", "jacket_thickness", "vapour_barrier", "rust_removal",
      "coating", "coating_item", "duct_width", "duct_height", "joints", "measured_area",
      "measured_surface", "measured_volume", "measured_note", "line"};
  EXPECT_EQ(linelist::MissingColumns(lacking), expected);
}

}  // namespace
