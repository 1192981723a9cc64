#include "linelist/lines/page_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// What a calculator page hands to the take-off sheet: a line that recomputes
// to the page's texts, or one that says in its notes where it cannot.
namespace {

using linelist::PipePage;
using linelist::VesselPage;
using linelist::Widening;
using quantities::Arrangement;
using Fields = std::vector<std::pair<std::string, std::string>>;

struct PipeCase {
  const char* name;
  PipePage page;
  char separator;
  Fields expected;
  bool differs = false;  // from the page's figures, though it computes
};

std::vector<PipeCase> PipeCases() {
  const Widening once{"100", "32", "15", Arrangement::Single, "147"};
  const Widening again{"147", "32", "15", Arrangement::Single, "194"};
  return {
      {"plain pipe",
       {"100", "10", "50", {"3.14", "6.7", "0.25"}, {}},
       '.',
       {{"kind", "管道"}, {"diameter", "100"}, {"length", "10"}, {"thickness", "50"}}},
      {"decimal comma",
       {"219", "25,5", "60", {"17,54", "28,3", "1,4"}, {}},
       ',',
       {{"kind", "管道"}, {"diameter", "219"}, {"length", "25,5"}, {"thickness", "60"}}},
      {"widened once: the typed diameter and the dialog's fields",
       {"147", "10", "50", {"3.14", "8.17", "0.32"}, {once}},
       '.',
       {{"kind", "管道"},
        {"diameter", "100"},
        {"tracing_diameter", "32"},
        {"tracing_gap", "15"},
        {"tracing", "单管"},
        {"length", "10"},
        {"thickness", "50"}}},
      {"widened once, two tracing pipes wide apart",
       {"158",
        "10",
        "50",
        {"3.14", "8.52", "0.34"},
        {{"100", "32", "10", Arrangement::Wide, "158"}}},
       '.',
       {{"kind", "管道"},
        {"diameter", "100"},
        {"tracing_diameter", "32"},
        {"tracing_gap", "10"},
        {"tracing", "双管"},
        {"length", "10"},
        {"thickness", "50"}}},
      {"widened, then typed over: a plain pipe of the typed diameter",
       {"150", "10", "50", {"4.71", "8.27", "0.33"}, {once}},
       '.',
       {{"kind", "管道"}, {"diameter", "150"}, {"length", "10"}, {"thickness", "50"}}},
      {"widened twice: the first widening and its tracing, never the widened diameter alone",
       {"194", "10", "50", {"3.14", "9.65", "0.4"}, {once, again}},
       '.',
       {{"kind", "管道"},
        {"diameter", "100"},
        {"tracing_diameter", "32"},
        {"tracing_gap", "15"},
        {"tracing", "单管"},
        {"length", "10"},
        {"thickness", "50"},
        {"notes",
         "直径经伴热管加宽 2 次（100 → 147 → 194 mm），本行只记第一次；"
         "页面显示：防腐面积 3.14 m²，绝热层外表面积 9.65 m²，绝热层体积 0.4 m³；"
         "本行按所列数值重算"}},
       true},
      {"results of another thickness on show",
       {"100", "10", "60", {"3.14", "6.7", "0.25"}, {}},
       '.',
       {{"kind", "管道"},
        {"diameter", "100"},
        {"length", "10"},
        {"thickness", "60"},
        {"notes",
         "页面显示：防腐面积 3.14 m²，绝热层外表面积 6.7 m²，绝热层体积 0.25 "
         "m³；本行按所列数值重算"}},
       true},

      {"a line that cannot be computed keeps the page's texts in its notes",
       {"100", "1o", "50", {"3.14", "6.7", "0.25"}, {}},
       '.',
       {{"kind", "管道"},
        {"diameter", "100"},
        {"length", "1o"},
        {"thickness", "50"},
        {"notes",
         "页面显示：防腐面积 3.14 m²，绝热层外表面积 6.7 m²，绝热层体积 0.25 "
         "m³；本行按所列数值重算"}}},
  };
}

TEST(PageLine, APipePageGivesItsInputsAndTheTracingItWasWidenedBy) {
  for (const PipeCase& c : PipeCases()) {
    SCOPED_TRACE(c.name);
    const linelist::PageLine line = linelist::LineFromPipePage(c.page, c.separator);
    EXPECT_EQ(line.fields, c.expected);
    EXPECT_EQ(line.differs, c.differs);
  }
}

struct VesselCase {
  const char* name;
  VesselPage page;
  Fields expected;
  bool differs = false;
};

TEST(PageLine, AVesselPageGivesItsNozzlesWhenTheBoxesHoldTheirTotals) {
  const std::vector<linelist::NozzleItem> items = {{"500", "200"}, {"100", "150"}};
  const VesselCase cases[] = {
      {"no nozzles",
       {"1000", "3000", "50", "1", "0", "0", {"10.68", "12.03", "0.58"}, {}, "0", "0"},
       {{"kind", "设备"},
        {"diameter", "1000"},
        {"length", "3000"},
        {"thickness", "50"},
        {"heads", "1"},
        {"nozzles", ""}}},
      {"the items the dialog handed over",
       {"1000",
        "3000",
        "50",
        "1",
        "0.61",
        "0.028",
        {"10.68", "12.64", "0.61"},
        items,
        "0.61",
        "0.028"},
       {{"kind", "设备"},
        {"diameter", "1000"},
        {"length", "3000"},
        {"thickness", "50"},
        {"heads", "1"},
        {"nozzles", "500x200;100x150"}}},
      {"boxes that no longer hold the items' totals: no items, and why",
       {"1000",
        "3000",
        "50",
        "1",
        "0.61",
        "0.028",
        {"10.68", "12.64", "0.61"},
        items,
        "0.48",
        "0.023"},
       {{"kind", "设备"},
        {"diameter", "1000"},
        {"length", "3000"},
        {"thickness", "50"},
        {"heads", "1"},
        {"nozzles", ""},
        {"notes",
         "页面管口、人孔合计 0.61 m² / 0.028 m³，本行重算为 0 m² / 0 m³；"
         "页面显示：设备防腐面积 10.68 m²，设备绝热后表面积 12.64 m²，设备绝热后体积 0.61 m³；"
         "本行按所列数值重算"}},
       true},
      {"items added at another thickness",
       {"1000",
        "3000",
        "80",
        "1",
        "0.61",
        "0.028",
        {"10.68", "13.41", "0.99"},
        items,
        "0.61",
        "0.028"},
       {{"kind", "设备"},
        {"diameter", "1000"},
        {"length", "3000"},
        {"thickness", "80"},
        {"heads", "1"},
        {"nozzles", "500x200;100x150"},
        {"notes",
         "页面管口、人孔合计 0.61 m² / 0.028 m³，本行重算为 0.793 m² / 0.054 m³；"
         "页面显示：设备防腐面积 10.68 m²，设备绝热后表面积 13.41 m²，设备绝热后体积 0.99 m³；"
         "本行按所列数值重算"}},
       true},
  };
  for (const VesselCase& c : cases) {
    SCOPED_TRACE(c.name);
    const linelist::PageLine line = linelist::LineFromVesselPage(c.page, '.');
    EXPECT_EQ(line.fields, c.expected);
    EXPECT_EQ(line.differs, c.differs);
  }
}

// Where a vessel page's nozzles were worked, against the vessel now typed,
// and their totals worked again at its thickness.
TEST(PageLine, NozzlesWorkedAtAnotherThicknessOrAddedToAnotherVessel) {
  const std::vector<linelist::NozzleItem> at50 = {{"500", "200", "50", "1000"},
                                                  {"100", "150", "50", "1000"}};
  const struct {
    const char* name;
    std::string thickness, diameter;
    std::vector<linelist::NozzleItem> items;
    std::string boxArea;
    std::vector<std::string> thicknesses, diameters;
    std::string area, volume;
  } cases[] = {
      {"this vessel's", "50", "1000", at50, "0.61", {}, {}, "0.61", "0.028"},
      {"the same numbers written otherwise", "50.0", "1e3", at50, "0.61", {}, {}, "0.61", "0.028"},
      {"worked at 50, now 80", "80", "1000", at50, "0.61", {"50"}, {}, "0.793", "0.054"},
      {"added to a vessel of 1000, now 1200",
       "50",
       "1200",
       at50,
       "0.61",
       {},
       {"1000"},
       "0.61",
       "0.028"},
      {"items of two thicknesses",
       "80",
       "1000",
       {{"500", "200", "50", "1000"}, {"100", "150", "60", "1000"}},
       "0.61",
       {"50", "60"},
       {},
       "0.793",
       "0.054"},
      {"boxes that no longer hold the items' totals",
       "80",
       "1200",
       at50,
       "0",
       {},
       {},
       "0.793",
       "0.054"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VesselPage page{c.diameter, "3000", c.thickness, "1",    c.boxArea,
                    "0.028",    {},     c.items,     "0.61", "0.028"};
    const linelist::NozzlesElsewhere elsewhere = linelist::NozzlesAddedElsewhere(page, '.');
    EXPECT_EQ(elsewhere.thicknesses, c.thicknesses);
    EXPECT_EQ(elsewhere.diameters, c.diameters);
    const auto totals = linelist::NozzleTotalsAtPage(page, '.');
    ASSERT_TRUE(totals.has_value());
    EXPECT_EQ(totals->first, c.area);
    EXPECT_EQ(totals->second, c.volume);
  }
  VesselPage unreadable{"1000", "3000", "5o", "1", "0.61", "0.028", {}, at50, "0.61", "0.028"};
  EXPECT_FALSE(linelist::NozzleTotalsAtPage(unreadable, '.').has_value());
}

// What a page wrote about a line's figures, taken out of its notes; the
// user's own words stay.
TEST(PageLine, PageNotesAreTakenOutAndTheUsersWordsKept) {
  const std::string shown =
      "页面显示：设备防腐面积 22.72 m²，设备绝热后表面积 24.75 m²，设备绝热后体积 1.47 m³；"
      "本行按所列数值重算";
  const std::string nozzles =
      "页面管口、人孔合计 0.61 m² / 0.028 m³，本行重算为 0.793 m² / 0.054 m³";
  const std::string widenedBefore = "直径经伴热管加宽 2 次（100 → 147 → 194 mm），按页面直径计算";
  const std::string widened = "直径经伴热管加宽 2 次（100 → 147 → 194 mm），本行只记第一次";
  const struct {
    const char* name;
    std::string notes, kept;
  } cases[] = {
      {"none", "蒸汽管，见图 3", "蒸汽管，见图 3"},
      {"what the page showed", shown, ""},
      {"nozzle totals and what was shown", nozzles + "；" + shown, ""},
      {"a widening, as this version and the one before wrote it", widened + "；" + widenedBefore,
       ""},
      {"the user's words before and after", "蒸汽管；" + shown + "；见图 3", "蒸汽管；见图 3"},
      {"the user's words after", shown + "；见图 3", "见图 3"},
      {"a start without its end is the user's", "页面显示：见上页", "页面显示：见上页"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linelist::WithoutPageNotes(c.notes), c.kept);
  }
}

// A traced pipe's tracers as lines of their own: one per tracing pipe, bare,
// as long as the pipe, named after it and painted with its coating.
TEST(PageLine, ATracedPipesTracersAreLinesOfTheirOwn) {
  const Fields p101 = {{"line", "P-101"},   {"kind", "管道"},           {"diameter", "100"},
                       {"length", "12.5"},  {"thickness", "50"},        {"tracing_diameter", "25"},
                       {"tracing", "单管"}, {"coating", "环氧富锌底漆"}};
  const Fields tracer25 = {{"line", "P-101 伴热管"},   {"kind", "管道"},
                           {"diameter", "25"},         {"length", "12.5"},
                           {"thickness", "0"},         {"notes", "伴热管，属 P-101"},
                           {"coating", "环氧富锌底漆"}};
  const std::vector<Fields> one = linelist::TracerLines(p101);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], tracer25);

  Fields wide = p101;
  wide[6].second = "双管";
  EXPECT_EQ(linelist::TracerLines(wide), (std::vector<Fields>{tracer25, tracer25}));

  Fields two = p101;
  two[5].second = "25 + 32";
  const std::vector<Fields> sizes = linelist::TracerLines(two);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0][2].second, "25");
  EXPECT_EQ(sizes[1][2].second, "32");

  // Unnamed, it is told by its sizes, which no sort or deletion makes
  // another line's (as a row number would).
  const Fields unnamed = {
      {"kind", "管道"}, {"diameter", "DN100"}, {"length", "30"}, {"tracing_diameter", "25"}};
  const std::vector<Fields> bySizes = linelist::TracerLines(unnamed);
  ASSERT_EQ(bySizes.size(), 1u);
  EXPECT_EQ(bySizes[0][0], (std::pair<std::string, std::string>{"line", "伴热管"}));
  EXPECT_EQ(bySizes[0][5],
            (std::pair<std::string, std::string>{"notes", "伴热管，属直径 DN100、长 30 m 的管道"}));
  const Fields noLength = {{"kind", "管道"}, {"diameter", "108"}, {"tracing_diameter", "25"}};
  EXPECT_EQ(linelist::TracerLines(noLength)[0][5].second, "伴热管，属直径 108 的管道");

  // No tracer, or no pipe: nothing.
  EXPECT_TRUE(linelist::TracerLines({{"kind", "管道"}, {"diameter", "100"}}).empty());
  EXPECT_TRUE(
      linelist::TracerLines({{"kind", "设备"}, {"diameter", "1000"}, {"tracing_diameter", "25"}})
          .empty());
}

}  // namespace
