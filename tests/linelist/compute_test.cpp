#include "linelist/lines/compute.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "InputHeader.h"

// One line of a line list, computed as the sheet and tarvalin-batch compute
// it: what each kind reads, what it leaves alone, and the column and text of
// every error. The expected figures come from the formulas worked out apart
// from the program, in exact decimals.
namespace {

using linelist::Rule;
using quantities::Edition;

using linelist_tests::kHeader;

using Fields = std::vector<std::pair<std::string, std::string>>;

linelist::Results ComputeLine(const Fields& given, char separator = '.', const Rule& defaults = {},
                              linelist::QuantityTexts texts = linelist::QuantityTexts::Written) {
  std::vector<std::string> fields(kHeader.size());
  for (const auto& [name, text] : given) {
    std::size_t i = 0;
    while (i < kHeader.size() && kHeader[i] != name) ++i;
    EXPECT_LT(i, kHeader.size()) << name;
    if (i < kHeader.size()) fields[i] = text;
  }
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  return linelist::Compute(linelist::LayoutOf(kHeader), views, separator, nullptr, defaults, texts);
}

// "kind|equivalent diameter|nozzle area|nozzle volume|S1|S2|V".
std::string Shown(const linelist::Results& r) {
  return std::string(linelist::KindName(r.kind)) + "|" + r.equivalentDiameter + "|" + r.nozzleArea +
         "|" + r.nozzleVolume + "|" + r.anticorrosionArea + "|" + r.insulationSurface + "|" +
         r.insulationVolume;
}

std::string ErrorOf(const linelist::Results& r) {
  return linelist::ErrorText(r);
}

Fields Pipe(const char* D, const char* L, const char* T, Fields more = {}) {
  Fields f = {{"kind", "pipe"}, {"diameter", D}, {"length", L}, {"thickness", T}};
  f.insert(f.end(), more.begin(), more.end());
  return f;
}
Fields Vessel(const char* D, const char* L, const char* T, Fields more = {}) {
  Fields f = {{"kind", "vessel"}, {"diameter", D}, {"length", L}, {"thickness", T}};
  f.insert(f.end(), more.begin(), more.end());
  return f;
}
Fields Fitting(const char* kind, const char* D, const char* T, Fields more = {}) {
  Fields f = {{"kind", kind}, {"diameter", D}, {"thickness", T}};
  f.insert(f.end(), more.begin(), more.end());
  return f;
}

struct Case {
  const char* name;
  Fields fields;
  std::string shown;
  std::string error = "";
  Rule defaults = {};
  char separator = '.';
};

// The texts, and the same error and hundredths when the caller writes the
// texts itself, as tarvalin-batch does.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const linelist::Results written = ComputeLine(c.fields, c.separator, c.defaults);
  EXPECT_EQ(ErrorOf(written), c.error);
  EXPECT_EQ(Shown(written), c.shown);
  const linelist::Results left =
      ComputeLine(c.fields, c.separator, c.defaults, linelist::QuantityTexts::Left);
  EXPECT_EQ(ErrorOf(left), c.error);
  EXPECT_EQ(left.hundredths, written.hundredths);
  EXPECT_EQ(left.anticorrosionArea + left.insulationSurface + left.insulationVolume, "");
  if (!c.error.empty()) {
    EXPECT_EQ(written.hundredths, (std::array<std::int64_t, 3>{})) << "an error row adds nothing";
  }
}

TEST(Compute, EachKindGivesThePagesFigures) {
  const Case cases[] = {
      {"pipe", Pipe("100", "10", "50"), "pipe||||3.14|6.7|0.25"},
      {"pipe, longer run", Pipe("57", "100", "40"), "pipe||||17.91|46.87|1.28"},
      {"pipe, no insulation: no surface", Pipe("100", "10", "0"), "pipe||||3.14|0|0"},
      {"pipe, decimal comma", Pipe("219", "25,5", "60"), "pipe||||17,54|28,3|1,4", "", {}, ','},
      {"pipe, the kind by caption, any case, spaces around",
       {{"kind", " PIPE "}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}},
       "pipe||||3.14|6.7|0.25"},
      {"pipe by its Chinese caption",
       {{"kind", "管道"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}},
       "pipe||||3.14|6.7|0.25"},
      {"traced pipe, one tracing pipe and the default gap: painted on its own 100 mm",
       Pipe("100", "10", "50", {{"tracing_diameter", "32"}}), "pipe|147|||3.14|8.17|0.32"},
      {"traced pipe, two wide apart, own gap",
       Pipe("100", "10", "50",
            {{"tracing_diameter", "32"}, {"tracing_gap", "10"}, {"tracing", " Wide "}}),
       "pipe|158|||3.14|8.52|0.34"},
      {"traced pipe, single said outright",
       Pipe("57", "10", "50", {{"tracing_diameter", "25"}, {"tracing", "SINGLE"}}),
       "pipe|97|||1.79|6.6|0.24"},
      {"pipe, 2015 edition", Pipe("100", "10", "50", {{"edition", "2015"}}),
       "pipe||||3.14|6.44|0.25"},
      {"vessel, one head by default", Vessel("1000", "3000", "50"), "vessel||0|0|10.68|12.03|0.58"},
      {"vessel, the nozzle totals join surface and volume",
       Vessel("1000", "3000", "50", {{"heads", "1"}, {"nozzles", "500x200;100x150"}}),
       "vessel||0.61|0.028|10.68|12.64|0.61"},
      {"vessel, two heads, items written loosely",
       Vessel("1000", "3000", "50", {{"heads", "2"}, {"nozzles", " 500 X 200 ;; 100x150;"}}),
       "vessel||0.61|0.028|11.94|14.17|0.68"},
      {"vessel, items as drawings write them: ×, and *",
       Vessel("1000", "3000", "50", {{"heads", "1"}, {"nozzles", "500×200; 100*150"}}),
       "vessel||0.61|0.028|10.68|12.64|0.61"},
      {"vessel, no heads", Vessel("2000", "5000", "80", {{"heads", "0"}}),
       "vessel||0|0|31.42|34.18|2.7"},
      {"vessel, no insulation: the surface is 0 whatever the nozzles add",
       Vessel("1600", "4200", "0", {{"heads", "2"}, {"nozzles", "450x300"}}),
       "vessel||0.424|0|27.55|0|0"},
      {"vessel by caption",
       {{"kind", "设备"}, {"diameter", "1000"}, {"length", "3000"}, {"thickness", "50"}},
       "vessel||0|0|10.68|12.03|0.58"},
      {"valve, 2015, four of them",
       Fitting("valve", "219", "60", {{"count", "4"}, {"edition", "2015"}}),
       "valve||||1.58|2.49|0.13"},
      {"valve, one by default", Fitting("阀门", "219", "60"), "valve||||0.4|0.62|0.03"},
      {"flange", Fitting("flange", "219", "60", {{"count", "2"}}), "flange||||0.47|0.75|0.04"},
      {"elbow, 90 degrees by default", Fitting("elbow", "1020", "100", {{"count", "2"}}),
       "elbow||||16.17|18.57|1.75"},
      {"elbow, 45 degrees, 2015",
       Fitting("弯头", "1020", "100", {{"count", "3"}, {"angle", "45"}, {"edition", "2015"}}),
       "elbow||||12.13|13.93|1.31"},
      {"a vessel under the list's 2015 and 1.5", Vessel("1000", "3000", "50"),
       "vessel||0|0|10.6|11.85|0.58", "", Rule{Edition::E2015, 1.5L}},
      {"a vessel's own head factor over the list's",
       Vessel("1000", "3000", "50", {{"head_factor", "1.6"}}), "vessel||0|0|10.68|11.95|0.58", "",
       Rule{Edition::E2015, 1.5L}},
      {"a pipe's own edition over the list's", Pipe("100", "10", "50", {{"edition", "2000"}}),
       "pipe||||3.14|6.7|0.25", "", Rule{Edition::E2015, 1.5L}},
  };
  for (const Case& c : cases) Check(c);
}

// A kind reads its own columns only: what another kind's columns hold, even
// unreadable text, changes nothing.
TEST(Compute, AKindLeavesTheColumnsItDoesNotUseAlone) {
  const Case cases[] = {
      {"pipe",
       Pipe("100", "10", "50",
            {{"heads", "x"},
             {"nozzles", "x"},
             {"count", "x"},
             {"angle", "x"},
             {"head_factor", "x"}}),
       "pipe||||3.14|6.7|0.25"},
      {"pipe with a tracing arrangement but no tracing pipe",
       Pipe("100", "10", "50", {{"tracing", "x"}, {"tracing_gap", "x"}}), "pipe||||3.14|6.7|0.25"},
      {"vessel",
       Vessel("1000", "3000", "50",
              {{"tracing_diameter", "x"},
               {"tracing_gap", "x"},
               {"tracing", "x"},
               {"count", "x"},
               {"angle", "x"}}),
       "vessel||0|0|10.68|12.03|0.58"},
      {"valve",
       Fitting("valve", "219", "60",
               {{"heads", "x"},
                {"nozzles", "x"},
                {"angle", "x"},
                {"head_factor", "x"},
                {"tracing_diameter", "x"}}),
       "valve||||0.4|0.62|0.03"},
  };
  for (const Case& c : cases) Check(c);
}

// A line that cannot be computed keeps its kind, shows no result, and names
// the column at fault with the text the user reads.
TEST(Compute, ALineThatCannotBeComputedNamesItsColumn) {
  const Case cases[] = {
      {"no length", Pipe("100", "", "50"), "pipe||||||", "length: empty"},
      {"no diameter", Vessel("", "3000", "50"), "vessel||||||", "diameter: empty"},
      {"no thickness", Fitting("valve", "219", ""), "valve||||||", "thickness: empty"},
      {"a field of spaces is no number", Pipe("100", "10", "  "), "pipe||||||",
       "thickness: '  ' is not a valid floating point value"},
      {"unreadable diameter", Pipe("abc", "10", "50"), "pipe||||||",
       "diameter: 'abc' is not a valid floating point value"},
      {"a decimal comma where the point is expected", Pipe("100", "25,5", "50"), "pipe||||||",
       "length: '25,5' is not a valid floating point value"},
      {"an exponent beyond the limit", Pipe("1e5000", "10", "50"), "pipe||||||",
       "diameter: '1e5000' is not a valid floating point value"},
      {"no kind", {{"kind", " "}, {"diameter", "100"}}, "||||||", "kind: empty"},
      {"an unknown kind",
       {{"kind", "tank"}, {"diameter", "100"}},
       "||||||",
       "kind: 'tank' is not pipe, vessel, valve, flange, elbow, dome, turnup, duct, 管道, 设备, "
       "阀门, 法兰, 弯头, 拱顶, 法兰翻边 or 风管"},
      {"unreadable heads", Vessel("1000", "3000", "50", {{"heads", "two"}}), "vessel||||||",
       "heads: 'two' is not a valid floating point value"},
      {"a tracing pipe without a length", Pipe("100", "", "50", {{"tracing_diameter", "32"}}),
       "pipe||||||", "length: empty"},
      {"an unknown arrangement",
       Pipe("100", "10", "50", {{"tracing_diameter", "32"}, {"tracing", "both"}}), "pipe||||||",
       "tracing: 'both' is not single or wide"},
      {"an unreadable gap",
       Pipe("100", "10", "50", {{"tracing_diameter", "32"}, {"tracing_gap", "1o"}}), "pipe||||||",
       "tracing_gap: '1o' is not a valid floating point value"},
      {"a nozzle without its length", Vessel("1000", "3000", "50", {{"nozzles", "500x200;500"}}),
       "vessel||||||", "nozzles: '500' is not an item like 500x200"},
      {"a nozzle of three numbers", Vessel("1000", "3000", "50", {{"nozzles", "1x2x3"}}),
       "vessel||||||", "nozzles: '1x2x3' is not an item like 500x200"},
      {"two signs in one item, as typed", Vessel("1000", "3000", "50", {{"nozzles", "1×2*3"}}),
       "vessel||||||", "nozzles: '1×2*3' is not an item like 500x200"},
      {"an unreadable nozzle length", Vessel("1000", "3000", "50", {{"nozzles", "500x 2OO "}}),
       "vessel||||||", "nozzles: '2OO' is not a valid floating point value"},
      {"a valve with a length", Fitting("valve", "219", "60", {{"length", "3"}}), "valve||||||",
       "length: '3' given, but a valve has no length"},
      {"an elbow of another angle", Fitting("elbow", "219", "60", {{"angle", "60"}}), "elbow||||||",
       "angle: '60' is not 90 or 45"},
      {"an unknown edition", Pipe("100", "10", "50", {{"edition", "1999"}}), "pipe||||||",
       "edition: '1999' is not 2000 or 2015"},
      {"a head factor of 0", Vessel("1000", "3000", "50", {{"head_factor", "0"}}), "vessel||||||",
       "head_factor: '0' is not a positive number"},
      {"a negative head factor", Vessel("1000", "3000", "50", {{"head_factor", "-1.5"}}),
       "vessel||||||", "head_factor: '-1.5' is not a positive number"},
      {"an unreadable head factor", Vessel("1000", "3000", "50", {{"head_factor", "1,5"}}),
       "vessel||||||", "head_factor: '1,5' is not a valid floating point value"},
      {"the line's edition is read before its figures",
       Pipe("abc", "", "50", {{"edition", "2016"}}), "pipe||||||",
       "edition: '2016' is not 2000 or 2015"},
  };
  for (const Case& c : cases) Check(c);
}

// Sizes and counts no real item has: an error on the line, out of the totals,
// whatever the kind.
TEST(Compute, ANegativeSizeOrAPartCountIsTheLinesError) {
  const Fields dome = {{"kind", "dome"}, {"dome_radius", "12000"}, {"dome_rise", "1091"}};
  Fields negativeDome = dome;
  negativeDome.push_back({"thickness", "-1"});
  const Fields turnup = {{"kind", "turnup"}, {"diameter", "219"}, {"turnup_width", "50"}};
  Fields halfTurnup = turnup;
  halfTurnup.push_back({"count", "2.5"});
  const Case cases[] = {
      {"negative pipe diameter", Pipe("-57", "10", "40"), "pipe||||||",
       "diameter: '-57' is not a positive number"},
      {"pipe diameter of 0", Pipe("0", "10", "40"), "pipe||||||",
       "diameter: '0' is not a positive number"},
      {"negative length", Pipe("57", "-10", "40"), "pipe||||||",
       "length: '-10' is not a number of 0 or more"},
      {"negative thickness", Pipe("57", "10", "-40"), "pipe||||||",
       "thickness: '-40' is not a number of 0 or more"},
      {"negative tracing diameter", Pipe("57", "10", "40", {{"tracing_diameter", "-25"}}),
       "pipe||||||", "tracing_diameter: '-25' is not a number of 0 or more"},
      {"negative gap", Pipe("57", "10", "40", {{"tracing_diameter", "25"}, {"tracing_gap", "-15"}}),
       "pipe||||||", "tracing_gap: '-15' is not a number of 0 or more"},
      {"vessel diameter of 0", Vessel("0.0", "3000", "50"), "vessel||||||",
       "diameter: '0.0' is not a positive number"},
      {"negative shell", Vessel("1000", "-3000", "50"), "vessel||||||",
       "length: '-3000' is not a number of 0 or more"},
      {"half a head", Vessel("1600", "4200", "60", {{"heads", "0.5"}}), "vessel||||||",
       "heads: '0.5' is not a whole number of 0 or more"},
      {"negative heads, by caption",
       Vessel("1000", "3000", "50", {{"heads", "-1"}, {"kind", "设备"}}), "vessel||||||",
       "heads: '-1' is not a whole number of 0 or more"},
      {"a negative nozzle", Vessel("1000", "3000", "50", {{"nozzles", "500x200; -100 x150"}}),
       "vessel||||||", "nozzles: '-100' is not a number of 0 or more"},
      {"negative valves", Fitting("valve", "219", "60", {{"count", "-2"}}), "valve||||||",
       "count: '-2' is not a whole number of 0 or more"},
      {"a part of an elbow", Fitting("elbow", "219", "60", {{"count", "1.5"}}), "elbow||||||",
       "count: '1.5' is not a whole number of 0 or more"},
      {"negative flange diameter", Fitting("flange", "-219", "60"), "flange||||||",
       "diameter: '-219' is not a positive number"},
      {"negative dome thickness", negativeDome, "dome||||||",
       "thickness: '-1' is not a number of 0 or more"},
      {"half a turn-up", halfTurnup, "turnup||||||",
       "count: '2.5' is not a whole number of 0 or more"},
  };
  for (const Case& c : cases) Check(c);
}

// A line wrong in several fields names the first one it reads, in the order
// the pages read their fields; what follows it is not looked at.
TEST(Compute, OfSeveralFaultsTheFirstReadIsTheLinesError) {
  const Case cases[] = {
      {"every size", Pipe("abc", "-5", "x"), "pipe||||||",
       "diameter: 'abc' is not a valid floating point value"},
      {"length before thickness", Pipe("100", "-5", "x"), "pipe||||||",
       "length: '-5' is not a number of 0 or more"},
      {"an empty layer before the tracing",
       Pipe("100", "10", "60+", {{"tracing_diameter", "25"}, {"tracing", "both"}}), "pipe||||||",
       "thickness: empty"},
      {"three tracing pipes before their arrangement",
       Pipe("100", "10", "50", {{"tracing_diameter", "25+32+40"}, {"tracing", "both"}}),
       "pipe||||||", "tracing_diameter: '25+32+40' is not one tracing diameter or two like 25+32"},
      {"the tracing diameter before its gap",
       Pipe("100", "10", "50",
            {{"tracing_diameter", "abc"}, {"tracing_gap", "-1"}, {"tracing", "both"}}),
       "pipe||||||", "tracing_diameter: 'abc' is not a valid floating point value"},
      {"joints before a measured figure",
       Pipe("100", "10", "50", {{"joints", "1.5"}, {"measured_area", "-1"}}), "pipe||||||",
       "joints: '1.5' is not a whole number of 0 or more"},
      {"heads before nozzles", Vessel("1000", "3000", "50", {{"heads", "0.5"}, {"nozzles", "1-2"}}),
       "vessel||||||", "heads: '0.5' is not a whole number of 0 or more"},
      {"the first nozzle item", Vessel("1000", "3000", "50", {{"nozzles", "500-200;abcx1"}}),
       "vessel||||||", "nozzles: '500-200' is not an item like 500x200"},
      {"a nozzle's size before the next item",
       Vessel("1000", "3000", "50", {{"nozzles", "-1x2;500-200"}}), "vessel||||||",
       "nozzles: '-1' is not a number of 0 or more"},
      {"a valve's length before its diameter", Fitting("valve", "abc", "50", {{"length", "3"}}),
       "valve||||||", "length: '3' given, but a valve has no length"},
      {"an elbow's count before its angle",
       Fitting("elbow", "219", "60", {{"count", "1.5"}, {"angle", "60"}}), "elbow||||||",
       "count: '1.5' is not a whole number of 0 or more"},
      {"layers on a valve before its diameter", Fitting("valve", "abc", "60+60"), "valve||||||",
       "thickness: '60+60' gives layers, but only a pipe's insulation is taken in layers"},
      {"a duct's edition before its sides",
       {{"kind", "duct"},
        {"length", "10"},
        {"thickness", "50"},
        {"duct_width", "abc"},
        {"duct_height", "100"},
        {"edition", "2000"}},
       "duct||||||",
       "edition: the 2000 edition prints no formula for ducts; a duct is taken by the 2015 "
       "edition"},
      {"a dome's radius before its rise and count",
       {{"kind", "dome"},
        {"thickness", "50"},
        {"dome_radius", "abc"},
        {"dome_rise", "-1"},
        {"count", "0.5"}},
       "dome||||||",
       "dome_radius: 'abc' is not a valid floating point value"},
  };
  for (const Case& c : cases) Check(c);
}

// The edges of the rule stay figures: nothing to insulate, no heads, a tracer
// laid on, none of an item.
TEST(Compute, ZeroLengthsThicknessesAndCountsAreComputed) {
  const struct {
    const char* name;
    Fields fields;
    const char* area;
  } cases[] = {
      {"no length", Pipe("57", "0", "40"), "0"},
      {"tracer laid on",
       Pipe("100", "10", "50", {{"tracing_diameter", "32"}, {"tracing_gap", "0"}}),
       "3.14"},  // π × 10 × 0.1
      {"two heads written 2.0", Vessel("1000", "3000", "50", {{"heads", "2.0"}}),
       "11.94"},  // π × 3 × 1 + 2 × 1.6 × π × 0.25
      {"a nozzle of 0", Vessel("1000", "3000", "50", {{"nozzles", "0x200"}}), "10.68"},
      {"no valves", Fitting("valve", "219", "60", {{"count", "0"}}), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const linelist::Results r = ComputeLine(c.fields);
    EXPECT_EQ(ErrorOf(r), "");
    EXPECT_EQ(r.anticorrosionArea, c.area);
  }
}

// An arithmetic fault belongs to the input of the greatest magnitude in the
// step where it happened.
TEST(Compute, AnArithmeticFaultIsFiledUnderTheInputThatCausedIt) {
  const Case cases[] = {
      {"a thickness that overflows", Pipe("100", "10", "1E4930"), "pipe||||||",
       "thickness: Floating point overflow"},
      {"equal culprits: the first column of the step", Pipe("1E19", "1E19", "50"), "pipe||||||",
       "diameter: Invalid floating point operation"},
      {"a diameter too great to round", Pipe("1E19", "10", "50"), "pipe||||||",
       "diameter: Invalid floating point operation"},
      {"a tracing pipe that overflows", Pipe("100", "10", "50", {{"tracing_diameter", "1E4932"}}),
       "pipe||||||", "tracing_diameter: Floating point overflow"},
      {"heads that overflow", Vessel("1000", "3000", "50", {{"heads", "1E4932"}}), "vessel||||||",
       "heads: Floating point overflow"},
      {"a nozzle too great to total", Vessel("1000", "3000", "50", {{"nozzles", "1E4930x100"}}),
       "vessel||||||", "nozzles: Invalid floating point operation"},
      {"a thickness that overflows in a nozzle",
       Vessel("1000", "3000", "1E2470", {{"nozzles", "100x100"}}), "vessel||||||",
       "thickness: Floating point overflow"},
      {"a count too great to round", Fitting("valve", "219", "60", {{"count", "1E19"}}),
       "valve||||||", "count: Invalid floating point operation"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Compute, AnEmptyLineIsLeftAlone) {
  const linelist::Results r = ComputeLine({});
  EXPECT_EQ(r.kind, linelist::Kind::None);
  EXPECT_EQ(ErrorOf(r), "");
  EXPECT_EQ(Shown(r), "||||||");
}

// Totals add the shown hundredths, so the line gives them exactly, with the
// rule it was computed by.
TEST(Compute, TheShownHundredthsAndTheRuleComeWithTheTexts) {
  const linelist::Results r =
      ComputeLine(Vessel("1000", "3000", "50",
                         {{"heads", "2"}, {"nozzles", "500x200;100x150"}, {"edition", "2015"}}),
                  '.', Rule{Edition::E2000, 1.5L});
  ASSERT_EQ(ErrorOf(r), "");
  EXPECT_EQ(r.rule, (Rule{Edition::E2015, 1.5L}));
  EXPECT_EQ(Shown(r), "vessel||0.61|0.027|11.78|13.9|0.67");
  EXPECT_EQ(r.hundredths, (std::array<std::int64_t, 3>{1178, 1390, 67}));
}

Fields Duct(const char* A, const char* B, const char* L, const char* T, Fields more = {}) {
  Fields f = {{"kind", "duct"}, {"duct_width", A}, {"duct_height", B},
              {"length", L},    {"thickness", T},  {"edition", "2015"}};
  f.insert(f.end(), more.begin(), more.end());
  return f;
}

// A pipe insulated in layers: the 2015 book's worked pipe, 273 mm, 60 + 60 mm,
// 300 m: V1 19.50, V2 26.84, so the line's volume is 46.34; the outer surface
// 494.80, the area on the pipe itself. A duct: the book's 800 × 500 mm, 30 mm,
// 10 m: V 0.84, S 28.52, painted 26.
TEST(Compute, LayersAndDucts) {
  const Rule y2015{Edition::E2015};
  const Case cases[] = {
      {"two layers", Pipe("273", "300", "60+60", {{"edition", "2015"}}),
       "pipe||||257.3|494.8|46.34"},
      {"layers written loosely, full-width plus", Pipe("273", "300", " 60 ＋ 60 "),
       "pipe||||257.3|494.8|46.34", "", y2015},
      {"the inner layer's outer diameter as the pipe's, by the list", Pipe("273", "300", "60+60"),
       "pipe||||257.3|489.15|45.99", "",
       Rule{Edition::E2015, 1.6L, linelist::PipeSeries::Metric, quantities::LayerBase::Outer}},
      // 15.75 + 16.28 + 14.35 on 273, 378 and 462 mm.
      {"three unequal layers: the outer surface of one 120 mm layer",
       Pipe("273", "300", "50+40+30"), "pipe||||257.3|494.8|46.38", "", y2015},
      // 0.22 on 129 mm and 0.33 on 213; painted on the pipe's own 89 mm.
      {"a traced pipe in layers: the first laid on the equivalent diameter",
       Pipe("89", "10", "40+40", {{"tracing_diameter", "25"}}), "pipe|129|||2.8|9.33|0.55", "",
       y2015},
      {"an exponent's plus is no layer", Pipe("273", "300", "6e+1"), "pipe||||257.3|376.05|19.5",
       "", y2015},
      {"a layer of nothing", Pipe("273", "300", "60+0"), "pipe||||||",
       "thickness: '0' is not a positive number", y2015},
      {"a layer left out", Pipe("273", "300", "60+"), "pipe||||||", "thickness: empty", y2015},
      {"a layer that is no number", Pipe("273", "300", "60+a"), "pipe||||||",
       "thickness: 'a' is not a valid floating point value", y2015},
      {"layers on a vessel", Vessel("1000", "3000", "60+60"), "vessel||||||",
       "thickness: '60+60' gives layers, but only a pipe's insulation is taken in layers"},
      {"duct", Duct("800", "500", "10", "30"), "duct||||26|28.52|0.84"},
      {"duct by caption, no insulation", Duct("800", "500", "10", "0", {{"kind", "风管"}}),
       "duct||||26|0|0"},
      {"duct by the 2000 edition", Duct("800", "500", "10", "30", {{"edition", "2000"}}),
       "duct||||||",
       "edition: the 2000 edition prints no formula for ducts; a duct is taken by the 2015 "
       "edition"},
      {"duct by the list's 2000 edition", Duct("800", "500", "10", "30", {{"edition", ""}}),
       "duct||||||",
       "edition: the 2000 edition prints no formula for ducts; a duct is taken by the 2015 "
       "edition"},
      {"duct without a height", Duct("800", "", "10", "30"), "duct||||||", "duct_height: empty"},
      {"duct with a diameter", Duct("800", "500", "10", "30", {{"diameter", "100"}}), "duct||||||",
       "diameter: '100' given, but a duct has no diameter"},
  };
  for (const Case& c : cases) Check(c);
}

// Each layer's share comes with the line: the area on the first, the outer
// surface on the last, each its own volume, on the diameter it is laid on.
TEST(Compute, EachLayerWithItsDiameterAndShare) {
  const linelist::Results r = ComputeLine(Pipe("273", "300", "60+60", {{"edition", "2015"}}));
  ASSERT_EQ(ErrorOf(r), "");
  ASSERT_EQ(r.layers.size(), 2u);
  EXPECT_EQ(r.layers[0].diameter, "273");
  EXPECT_EQ(r.layers[0].thickness, "60");
  EXPECT_EQ(r.layers[0].hundredths, (std::array<std::int64_t, 3>{25730, 0, 1950}));
  EXPECT_EQ(r.layers[1].diameter, "399");
  EXPECT_EQ(r.layers[1].hundredths, (std::array<std::int64_t, 3>{0, 49480, 2684}));
  EXPECT_EQ(r.hundredths, (std::array<std::int64_t, 3>{25730, 49480, 4634}));
  EXPECT_TRUE(ComputeLine(Pipe("273", "300", "120")).layers.empty());
}

// Joints to patch: 400 mm of the pipe's own diameter a joint up to 426 mm,
// 600 mm above; the book's 108 mm pipe with 10 joints gives 1.36 m².
TEST(Compute, JointsArePatchedOnThePipesOwnDiameter) {
  const struct {
    const char* name;
    Fields fields;
    const char *area, *error;
  } cases[] = {
      {"the worked pipe", Pipe("108", "100", "50", {{"joints", "10"}}), "1.36", ""},
      {"426 mm still 400 mm a joint", Pipe("426", "10", "50", {{"joints", "10"}}), "5.35", ""},
      {"above 426 mm, 600 mm", Pipe("426.1", "10", "50", {{"joints", "10"}}), "8.03", ""},
      {"a traced pipe: on its own 108 mm",
       Pipe("108", "100", "50", {{"joints", "10"}, {"tracing_diameter", "25"}}), "1.36", ""},
      {"a DN size", Pipe("DN100", "100", "50", {{"joints", "10"}}), "1.36", ""},
      {"none given", Pipe("108", "100", "50"), "", ""},
      {"no joints", Pipe("108", "100", "50", {{"joints", "0"}}), "0", ""},
      {"half a joint", Pipe("108", "100", "50", {{"joints", "0.5"}}), "",
       "joints: '0.5' is not a whole number of 0 or more"},
      // A field a kind does not read counts for nothing, as a vessel's tracing.
      {"joints on a vessel", Vessel("1000", "3000", "50", {{"joints", "2"}}), "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const linelist::Results r = ComputeLine(c.fields);
    EXPECT_EQ(ErrorOf(r), c.error);
    EXPECT_EQ(r.jointArea, c.area);
  }
  EXPECT_EQ(ComputeLine(Pipe("108", "100", "50", {{"joints", "10"}})).jointHundredths, 136);
}

// Two tracing pipes of different sizes at most 90° apart: D′ = D + the
// larger + gap, the book's 89 mm with 25 + 32 and gap 15 giving 136.
TEST(Compute, TwoTracingPipesOfDifferentSizes) {
  const Case cases[] = {
      {"the worked pipe", Pipe("89", "10", "40", {{"tracing_diameter", "25+32"}}),
       "pipe|136|||2.8|7.17|0.23"},
      {"either order, DN sizes, full-width plus",
       Pipe("89", "10", "40", {{"tracing_diameter", "DN25 ＋ DN20"}, {"tracing", "单管"}}),
       "pipe|136|||2.8|7.17|0.23"},
      {"the same as the larger alone", Pipe("89", "10", "40", {{"tracing_diameter", "32"}}),
       "pipe|136|||2.8|7.17|0.23"},
      {"more than 90° apart",
       Pipe("89", "10", "40", {{"tracing_diameter", "25+32"}, {"tracing", "wide"}}), "pipe||||||",
       "tracing: 'wide' given for two tracing pipes of different sizes, which the norm takes at "
       "most 90° apart only (single)"},
      {"three", Pipe("89", "10", "40", {{"tracing_diameter", "25+25+32"}}), "pipe||||||",
       "tracing_diameter: '25+25+32' is not one tracing diameter or two like 25+32"},
      {"one left out", Pipe("89", "10", "40", {{"tracing_diameter", "25+"}}), "pipe||||||",
       "tracing_diameter: empty"},
      {"one not a number", Pipe("89", "10", "40", {{"tracing_diameter", "25+x"}}), "pipe||||||",
       "tracing_diameter: 'x' is not a valid floating point value"},
  };
  for (const Case& c : cases) Check(c);
}

// A figure measured from drawings takes the formula's place, rounded to
// hundredths as results are; the others stay the formula's.
TEST(Compute, MeasuredFiguresTakeTheFormulasPlace) {
  const Case cases[] = {
      {"a valve's measured area",
       Fitting("valve", "219", "60", {{"measured_area", "0.456"}, {"measured_note", "厂家样本"}}),
       "valve||||0.46|0.62|0.03"},
      {"a vessel's measured surface and volume",
       Vessel("1000", "3000", "50", {{"measured_surface", "12,5"}, {"measured_volume", "0,6"}}),
       "vessel||0|0|10,68|12,5|0,6",
       "",
       {},
       ','},
      {"layers measured whole", Pipe("273", "300", "60+60", {{"measured_volume", "45"}}),
       "pipe||||257.3|494.8|45", "", Rule{Edition::E2015}},
      {"a measured figure below zero", Fitting("valve", "219", "60", {{"measured_area", "-1"}}),
       "valve||||||", "measured_area: '-1' is not a number of 0 or more"},
      {"one that is no number", Fitting("valve", "219", "60", {{"measured_volume", "abc"}}),
       "valve||||||", "measured_volume: 'abc' is not a valid floating point value"},
  };
  for (const Case& c : cases) Check(c);
  const linelist::Results r =
      ComputeLine(Fitting("valve", "219", "60", {{"measured_area", "0.456"}}));
  EXPECT_EQ(r.measured, (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(r.hundredths[0], 46);
}

}  // namespace
