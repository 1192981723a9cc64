#include "linelist/lines/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// The summary for pricing: lines grouped by kind, edition, diameter and
// thickness, each distinct value a group or gathered into brackets, and how
// a list keeps its brackets. The figures of each line are those the batch
// tool shows for it (a 100 mm pipe of 10 m at 50 mm: 3.14, 6.7, 0.25).
namespace {

const std::vector<std::string> kHeader = {
    "kind",      "diameter",     "length",     "thickness",   "edition",         "dome_radius",
    "dome_rise", "turnup_width", "duct_width", "duct_height", "tracing_diameter"};

// kind, edition, diameter, thickness | lines | the three sums; one per group.
std::vector<std::string> Grouped(const std::vector<std::vector<std::string>>& lines,
                                 std::string_view brackets = "", char separator = '.') {
  const linelist::Layout layout = linelist::LayoutOf(kHeader);
  const auto read = linelist::ReadBrackets(brackets, separator);
  EXPECT_TRUE(read.has_value()) << brackets;
  linelist::Summary summary(read.value_or(linelist::SummaryBrackets{}), separator);
  for (const std::vector<std::string>& fields : lines) {
    summary.Add(layout, fields, linelist::Compute(layout, fields, separator));
  }
  std::vector<std::string> out;
  for (const linelist::SummaryRow& row : summary.Rows()) {
    out.push_back(std::string(linelist::KindName(row.kind)) + " " +
                  std::string(linelist::EditionName(row.edition)) + " " + row.diameter + " " +
                  row.thickness + " | " + std::to_string(row.totals.lines) + " | " +
                  row.totals.shown[0] + " " + row.totals.shown[1] + " " + row.totals.shown[2]);
  }
  return out;
}

std::vector<std::string> Pipe(std::string diameter, std::string thickness,
                              std::string edition = "") {
  return {"pipe", diameter, "10", thickness, edition, "", "", "", "", ""};
}

TEST(Summary, EachDistinctValueIsAGroupInNumericOrder) {
  const std::vector<std::vector<std::string>> lines = {
      Pipe("100", "50"),
      Pipe("57", "50"),
      Pipe("100.0", "50"),
      Pipe("100", "40"),
      Pipe("100", "50", "2015"),
      Pipe("219", "50"),
      Pipe("x", "50"),  // not computed: left out
      {"dome", "", "", "50", "", "3000", "500", ""},
      {"turnup", "200", "", "", "", "", "", "50"},
      {"duct", "", "10", "30", "2015", "", "", "", "800", "500"},
  };
  EXPECT_EQ(Grouped(lines), (std::vector<std::string>{
                                "pipe 2000 57 50 | 1 | 1.79 5.35 0.18",
                                "pipe 2000 100 40 | 1 | 3.14 6.04 0.18",
                                "pipe 2000 100 50 | 2 | 6.28 13.4 0.5",
                                "pipe 2000 219 50 | 1 | 6.88 10.44 0.44",
                                "pipe 2015 100 50 | 1 | 3.14 6.44 0.25",
                                "dome 2000  50 | 1 | 9.42 11.4 0.54",
                                "turnup 2000 200  | 1 | 0.04 0 0",
                                "duct 2015  30 | 1 | 26 28.52 0.84",
                            }));
}

// Each layer is priced on the diameter it is laid on and its own thickness:
// the worked 273 mm pipe's second 60 mm layer lies on 399 mm, beside a pipe
// of 399 mm in one 60 mm layer; the area goes with the first layer, the
// outer surface with the last, and the groups add up to the line.
TEST(Summary, EachLayerUnderItsOwnDiameterAndThickness) {
  const auto pipe = [](std::string diameter, std::string thickness) {
    return std::vector<std::string>{"pipe", diameter, "300", thickness, "2015", "", "", "", "", ""};
  };
  EXPECT_EQ(Grouped({pipe("273", "60+60"), pipe("399", "60")}),
            (std::vector<std::string>{
                "pipe 2015 273 60 | 1 | 257.3 0 19.5",
                "pipe 2015 399 60 | 2 | 376.05 989.6 53.68",
            }));
  EXPECT_EQ(Grouped({pipe("273", "60+60")}, "pipe d 300 t 100"),
            (std::vector<std::string>{"pipe 2015 ≤300 ≤100 | 1 | 257.3 0 19.5",
                                      "pipe 2015 >300 ≤100 | 1 | 0 494.8 26.84"}));
}

// A traced pipe's insulation is laid on its widened diameter (89 + 20 + 15 =
// 124 mm here), and is priced there, as the bill's norm lines bracket it; each
// layer of one in layers is a group line of its own.
TEST(Summary, ATracedPipeUnderTheDiameterItsInsulationIsLaidOn) {
  const auto pipe = [](std::string diameter, std::string thickness, std::string tracer) {
    return std::vector<std::string>{"pipe", diameter, "10", thickness, "",    "",
                                    "",     "",       "",   "",        tracer};
  };
  EXPECT_EQ(Grouped({pipe("89", "50", "20"), pipe("89", "50", ""), pipe("124", "50", "")}),
            (std::vector<std::string>{
                "pipe 2000 89 50 | 1 | 2.8 6.35 0.23",
                "pipe 2000 124 50 | 2 | 6.7 14.9 0.58",
            }));
  EXPECT_EQ(Grouped({pipe("89", "30+30", "20")}, "pipe d 100 t 40"),
            (std::vector<std::string>{"pipe 2000 >100 ≤40 | 2 | 2.8 8.11 0.36"}));
}

// A diameter typed as a DN size or in full-width figures is grouped under
// the outer diameter the line was computed with, in the list's series.
TEST(Summary, DnSizesAndFullWidthFiguresGroupUnderTheDiameterComputed) {
  const linelist::Layout layout = linelist::LayoutOf(kHeader);
  struct Case {
    linelist::PipeSeries series;
    char separator;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {linelist::PipeSeries::Metric,
       '.',
       {"57 40 | 3 | 5.37 14.07 0.39", "219 50 | 1 | 6.88 10.44 0.44"}},
      {linelist::PipeSeries::Iso,
       '.',
       {"57 40 | 2 | 3.58 9.38 0.26", "60.3 40 | 1 | 1.89 4.79 0.13",
        "219.1 50 | 1 | 6.88 10.44 0.44"}},
      {linelist::PipeSeries::Iso,
       ',',
       {"57 40 | 2 | 3,58 9,38 0,26", "60,3 40 | 1 | 1,89 4,79 0,13",
        "219,1 50 | 1 | 6,88 10,44 0,44"}},
  };
  for (const Case& c : cases) {
    linelist::Rule rule;
    rule.series = c.series;
    linelist::Summary summary({}, c.separator);
    for (const std::vector<std::string>& fields :
         {Pipe("57", "40"), Pipe("DN50", "40"), Pipe("\xEF\xBC\x95\xEF\xBC\x97", "40"),
          Pipe("dn 200", "50")}) {
      summary.Add(layout, fields, linelist::Compute(layout, fields, c.separator, nullptr, rule));
    }
    std::vector<std::string> rows;
    for (const linelist::SummaryRow& row : summary.Rows()) {
      rows.push_back(row.diameter + " " + row.thickness + " | " + std::to_string(row.totals.lines) +
                     " | " + row.totals.shown[0] + " " + row.totals.shown[1] + " " +
                     row.totals.shown[2]);
    }
    EXPECT_EQ(rows, c.rows) << linelist::PipeSeriesName(c.series) << " " << c.separator;
  }
}

TEST(Summary, BracketsGatherValuesUpToEachBound) {
  const std::vector<std::vector<std::string>> lines = {
      Pipe("57", "50"),
      Pipe("100", "50"),
      Pipe("108", "40"),
      Pipe("219", "50"),
      {"turnup", "200", "", "", "", "", "", "50"},
  };
  // A bound belongs to the bracket it closes; other kinds keep their values.
  EXPECT_EQ(Grouped(lines, "pipe d 108 57 t 100"),
            (std::vector<std::string>{
                "pipe 2000 ≤57 ≤100 | 1 | 1.79 5.35 0.18",
                "pipe 2000 57~108 ≤100 | 2 | 6.53 12.99 0.44",
                "pipe 2000 >108 ≤100 | 1 | 6.88 10.44 0.44",
                "turnup 2000 200  | 1 | 0.04 0 0",
            }));
  EXPECT_EQ(Grouped({Pipe("57,5", "50"), Pipe("100", "50")}, "管道 d 57,5", ','),
            (std::vector<std::string>{"pipe 2000 ≤57,5 50 | 1 | 1,81 5,36 0,18",
                                      "pipe 2000 >57,5 50 | 1 | 3,14 6,7 0,25"}));
}

TEST(Summary, BracketsTextReadsBackAndRefusesWhatItCannotRead) {
  struct Case {
    const char* text;
    char separator;
    const char* written;  // nullptr: refused
  } cases[] = {
      {"", '.', ""},
      {"pipe d 57 108 t 40 60; vessel d 1000", '.', "pipe d 57 108 t 40 60; vessel d 1000"},
      {" vessel t 50 ;  PIPE d 108 57 57 ", '.', "pipe d 57 108; vessel t 50"},
      {"法兰翻边 d 200.5", '.', "turnup d 200.5"},
      {"pipe d 57,5 100", ',', "pipe d 57,5 100"},
      {"pipe d 57; pipe t 40", '.', "pipe d 57 t 40"},
      {"管道 直径 57 108 厚度 40 60；设备 直径 1000", '.', "pipe d 57 108 t 40 60; vessel d 1000"},
      {"pipes d 57", '.', nullptr},
      {"pipe 57", '.', nullptr},
      {"pipe d 0", '.', nullptr},
      {"pipe d -5", '.', nullptr},
      {"pipe d 57x", '.', nullptr},
      {"pipe d 57.5", ',', nullptr},
      // More digits than a bound is kept with: saved, it would be another.
      {"pipe d 57 100413608888580888.1", '.', nullptr},
      {"pipe d 1234567890.123", '.', "pipe d 1234567890.123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = linelist::ReadBrackets(c.text, c.separator);
    ASSERT_EQ(read.has_value(), c.written != nullptr);
    if (read) EXPECT_EQ(linelist::BracketsText(*read, c.separator), c.written);
  }
  // As a workbook shows them.
  EXPECT_EQ(
      linelist::BracketsText(*linelist::ReadBrackets("pipe d 57 108 t 40 60; vessel d 1000", '.'),
                             '.', linelist::Language::Chinese),
      "管道 直径 57 108 厚度 40 60；设备 直径 1000");
}

TEST(Summary, BoundsAsTyped) {
  struct Case {
    const char* typed;
    char separator;
    const char* written;  // nullptr: refused
  } cases[] = {
      {"", '.', ""},
      {"108, 57;219 57", '.', "57 108 219"},
      {"57,5 20", ',', "20 57,5"},
      {"57 abc", '.', nullptr},
      {"0", '.', nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto bounds = linelist::ReadBounds(c.typed, c.separator);
    ASSERT_EQ(bounds.has_value(), c.written != nullptr);
    if (bounds) EXPECT_EQ(linelist::BoundsText(*bounds, c.separator), c.written);
  }
}

}  // namespace

namespace {

// Each group as "kind diameter thickness | metres | pieces | lines".
std::vector<std::string> Measured(const std::vector<std::vector<std::string>>& lines,
                                  std::string_view brackets = "") {
  const std::vector<std::string> header = {"kind", "diameter", "length", "thickness", "count"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  linelist::Summary summary(
      linelist::ReadBrackets(brackets, '.').value_or(linelist::SummaryBrackets{}), '.');
  for (const std::vector<std::string>& fields : lines) {
    summary.Add(layout, fields, linelist::Compute(layout, fields, '.'));
  }
  std::vector<std::string> out;
  for (const linelist::SummaryRow& row : summary.Rows()) {
    out.push_back(std::string(linelist::KindName(row.kind)) + " " + row.diameter + " " +
                  row.thickness + " | " + row.metres + " | " + row.pieces + " | " +
                  std::to_string(row.totals.lines));
  }
  return out;
}

// A bare line is its own group, never the thinnest bracket; a pipe group
// gives its metres, summed exactly (10.005 + 20.000 rounds half up to 30.01,
// where a binary sum would give 30.00), a fitting's group its pieces.
TEST(Summary, BareLinesAreTheirOwnGroupWithMetresAndPieces) {
  const std::vector<std::vector<std::string>> lines = {
      {"pipe", "108", "10.005", "50", ""}, {"pipe", "108", "20", "50", ""},
      {"pipe", "108", "12.25", "0", ""},   {"valve", "108", "", "50", "4"},
      {"valve", "108", "", "0", ""},       {"valve", "108", "", "40", "2"},
  };
  EXPECT_EQ(Measured(lines), (std::vector<std::string>{
                                 "pipe 108 不保温 | 12.25 |  | 1",
                                 "pipe 108 50 | 30.01 |  | 2",
                                 "valve 108 不保温 |  | 1 | 1",
                                 "valve 108 40 |  | 2 | 1",
                                 "valve 108 50 |  | 4 | 1",
                             }));
  EXPECT_EQ(Measured(lines, "pipe t 60; valve t 60"), (std::vector<std::string>{
                                                          "pipe 108 不保温 | 12.25 |  | 1",
                                                          "pipe 108 ≤60 | 30.01 |  | 2",
                                                          "valve 108 不保温 |  | 1 | 1",
                                                          "valve 108 ≤60 |  | 6 | 2",
                                                      }));
}

}  // namespace

namespace {

// A pipe in layers is counted layer by layer, and taken out the same way.
TEST(Summary, APipeInLayersGoesAsItCame) {
  const std::vector<std::string> header = {"kind", "diameter", "length", "thickness", "edition"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  const std::vector<std::string> layered = {"pipe", "273", "300", "60+60", "2015"};
  const std::vector<std::string> plain = {"pipe", "108", "10", "50", ""};
  linelist::Summary summary;
  const linelist::Results layers = linelist::Compute(layout, layered, '.');
  ASSERT_FALSE(layers.fault.has_value());
  summary.Add(layout, plain, linelist::Compute(layout, plain, '.'));
  summary.Add(layout, layered, layers);
  EXPECT_EQ(summary.Size(), 3u);  // the plain pipe, and each layer on its own diameter
  summary.Add(layout, layered, layers, -1);
  ASSERT_EQ(summary.Rows().size(), 1u);
  EXPECT_EQ(summary.Rows()[0].diameter, "108");
  EXPECT_EQ(summary.Rows()[0].metres, "10.00");
}

}  // namespace
