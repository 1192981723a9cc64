#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "linelist/document/tsv.h"
#include "linelist/lines/compute.h"
#include "linelist/lines/derivation.h"
#include "linelist/words/columns.h"
#include "linelist/words/pipe_series.h"

// Estimators' own words: the captions they head their lists with, the
// full-width figures a Chinese input method types, and DN sizes.
namespace {

using linelist::Column;

// The column a line's fault is in; empty for a line computed.
std::string ColumnOf(const linelist::Results& r) {
  return r.fault ? r.fault->column : "";
}

TEST(Words, EstimatorsCaptionsNameTheColumnsTheyMean) {
  const struct {
    const char* header;
    std::optional<Column> column;
    const char* free;  // the free column it names, "" for none
  } cases[] = {
      {"外径", Column::Diameter, ""},
      {"外径(mm)", Column::Diameter, ""},
      {" 管径（mm） ", Column::Diameter, ""},
      {"管道外径（毫米）", Column::Diameter, ""},
      {"公称直径", Column::Diameter, ""},
      {"DN", Column::Diameter, ""},
      {"保温厚度", Column::Thickness, ""},
      {"绝热厚度(MM)", Column::Thickness, ""},
      {"保温层厚度", Column::Thickness, ""},
      {"长度(m)", Column::Length, ""},
      {"长度", Column::Length, ""},
      {"管长（米）", Column::Length, ""},
      {"长度(m/mm)", Column::Length, ""},
      {"数量", Column::Count, ""},
      {"个数", Column::Count, ""},
      {"伴热管径", Column::TracingDiameter, ""},
      {"伴热方式", Column::Tracing, ""},
      {"名称", std::nullopt, "line"},
      {"位号", std::nullopt, "line"},
      {"管线号", std::nullopt, "line"},
      {"备注", std::nullopt, "notes"},
      // A unit the program does not read the column in names nothing: these
      // lengths would be read a thousand times too long.
      {"长度(mm)", std::nullopt, ""},
      {"管长(mm)", std::nullopt, ""},
      {"外径(m)", std::nullopt, ""},
      {"颜色", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(linelist::ColumnNamed(c.header), c.column);
    const std::optional<std::string_view> free = linelist::FreeColumnNamed(c.header);
    EXPECT_EQ(free.value_or(""), c.free);
  }
}

TEST(Words, ALayoutFromEstimatorsWordsKnowsNominalSizes) {
  const std::vector<std::string> plain = {"名称", "类型", "外径", "长度", "保温厚度"};
  const linelist::Layout layout = linelist::LayoutOf(plain);
  EXPECT_EQ(layout[Column::Kind], 1);
  EXPECT_EQ(layout[Column::Diameter], 2);
  EXPECT_EQ(layout[Column::Length], 3);
  EXPECT_EQ(layout[Column::Thickness], 4);
  EXPECT_FALSE(layout.nominalDiameter);
  const std::vector<std::string> nominal = {"kind", "公称直径", "thickness"};
  EXPECT_TRUE(linelist::LayoutOf(nominal).nominalDiameter);
  // Two words for one column are a column named twice.
  const std::vector<std::string> twice = {"kind", "外径", "管径", "thickness"};
  EXPECT_THROW(linelist::LayoutOf(twice), std::runtime_error);
  // The sheet shows its own caption over a known column, the estimator's word
  // over a free one.
  EXPECT_EQ(linelist::SheetCaption("外径"), "直径(mm)");
  EXPECT_EQ(linelist::SheetCaption("公称直径"), "公称直径(DN)");
  EXPECT_EQ(linelist::SheetCaption("位号"), "位号");
}

TEST(Words, APastedHeaderOfEstimatorsWordsFindsTheSheetsColumns) {
  const std::vector<std::string> header = {"kind",   "line",      "diameter",
                                           "length", "thickness", "notes"};
  std::vector<int> target;
  EXPECT_TRUE(
      linelist::PastedColumns(header, {{"名称", "外径", "长度", "保温厚度"}, {"x"}}, {}, target));
  EXPECT_EQ(target, (std::vector<int>{1, 2, 3, 4}));
  // The first word for the line takes its column; a second keeps its own.
  EXPECT_TRUE(linelist::PastedColumns(header, {{"位号", "名称", "备注"}, {"x"}}, {}, target));
  EXPECT_EQ(target, (std::vector<int>{1, -1, 5}));
}

// Computes a pipe of the given diameter text, 10 m long, 50 mm thick.
linelist::Results Pipe(const std::string& diameter, linelist::PipeSeries series,
                       bool nominalColumn = false) {
  const std::vector<std::string> header = {"kind", nominalColumn ? "公称直径" : "diameter",
                                           "length", "thickness"};
  linelist::Rule rule;
  rule.series = series;
  return linelist::Compute(linelist::LayoutOf(header),
                           std::vector<std::string>{"pipe", diameter, "10", "50"}, '.', nullptr,
                           rule);
}

// The two series as HG/T 20553 prints them (series II, series Ia), written
// out here apart from the program's table.
struct Size {
  int dn;
  const char* metric;  // nullptr: not in the series
  const char* iso;
};
constexpr Size kStandard[] = {
    {6, nullptr, "10.2"},   {8, nullptr, "13.5"},   {10, "14", "17.2"},     {15, "18", "21.3"},
    {20, "25", "26.9"},     {25, "32", "33.7"},     {32, "38", "42.4"},     {40, "45", "48.3"},
    {50, "57", "60.3"},     {65, "76", "76.1"},     {80, "89", "88.9"},     {100, "108", "114.3"},
    {125, "133", "139.7"},  {150, "159", "168.3"},  {200, "219", "219.1"},  {250, "273", "273"},
    {300, "325", "323.9"},  {350, "377", "355.6"},  {400, "426", "406.4"},  {450, "480", "457"},
    {500, "530", "508"},    {600, "630", "610"},    {700, "720", "711"},    {800, "820", "813"},
    {900, "920", "914"},    {1000, "1020", "1016"}, {1200, "1220", "1219"}, {1400, "1420", "1422"},
    {1600, "1620", "1626"}, {1800, "1820", "1829"}, {2000, "2020", "2032"},
};

TEST(Words, EveryDnOfBothSeriesIsTheStandardsOuterDiameter) {
  using linelist::PipeSeries;
  std::size_t metric = 0, iso = 0;
  for (const Size& size : kStandard) {
    SCOPED_TRACE(size.dn);
    EXPECT_EQ(linelist::OuterDiameterOf(size.dn, PipeSeries::Metric),
              size.metric ? size.metric : "");
    EXPECT_EQ(linelist::OuterDiameterOf(size.dn, PipeSeries::Iso), size.iso);
    metric += size.metric != nullptr;
    ++iso;
  }
  // Nothing in the program's tables that the standard lacks.
  EXPECT_EQ(linelist::SeriesSizes(PipeSeries::Metric).size(), metric);
  EXPECT_EQ(linelist::SeriesSizes(PipeSeries::Iso).size(), iso);
}

TEST(Words, ADnSizeComputesAsItsOuterDiameterInTheListsSeries) {
  using linelist::PipeSeries;
  const struct {
    const char* typed;
    PipeSeries series;
    const char* outer;
  } cases[] = {
      {"DN50", PipeSeries::Metric, "57"},    {"dn200", PipeSeries::Metric, "219"},
      {"DN 300", PipeSeries::Metric, "325"}, {"DN50", PipeSeries::Iso, "60.3"},
      {"DN200", PipeSeries::Iso, "219.1"},   {"DN300", PipeSeries::Iso, "323.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const linelist::Results dn = Pipe(c.typed, c.series);
    const linelist::Results mm = Pipe(c.outer, c.series);
    ASSERT_EQ(linelist::ErrorText(dn), "");
    EXPECT_EQ(dn.anticorrosionArea, mm.anticorrosionArea);
    EXPECT_EQ(dn.insulationSurface, mm.insulationSurface);
    EXPECT_EQ(dn.insulationVolume, mm.insulationVolume);
  }
  EXPECT_EQ(Pipe("DN50", PipeSeries::Metric).anticorrosionArea, "1.79");
  EXPECT_EQ(Pipe("DN50", PipeSeries::Iso).anticorrosionArea, "1.89");
  // Under 公称直径 a plain number is a DN size.
  EXPECT_EQ(Pipe("50", PipeSeries::Metric, true).anticorrosionArea, "1.79");
  EXPECT_EQ(Pipe("50", PipeSeries::Metric).anticorrosionArea, "1.57");

  const linelist::Results unknown = Pipe("DN55", PipeSeries::Metric);
  EXPECT_EQ(linelist::ErrorText(unknown), "diameter: 'DN55' is not a DN size of the metric series");
  EXPECT_EQ(linelist::ErrorText(unknown, linelist::Language::Chinese),
            "直径(mm)：“DN55”不是公制系列中的 DN 规格");
  EXPECT_EQ(ColumnOf(Pipe("DN6", PipeSeries::Metric)), "diameter");
  EXPECT_EQ(ColumnOf(Pipe("DNx", PipeSeries::Iso)), "diameter");
  EXPECT_EQ(ColumnOf(Pipe("DN-50", PipeSeries::Iso)), "diameter");
  EXPECT_EQ(ColumnOf(Pipe("57.5", PipeSeries::Iso, true)), "diameter");
}

TEST(Words, TheFormulasSayWhichOuterDiameterADnStandsFor) {
  const std::vector<std::string> header = {"kind", "diameter", "length", "thickness",
                                           "tracing_diameter"};
  linelist::Rule iso;
  iso.series = linelist::PipeSeries::Iso;
  const struct {
    std::vector<std::string> fields;
    linelist::Rule rule;
    std::vector<std::string> nominal;
  } cases[] = {
      {{"pipe", "DN50", "10", "50", ""}, {}, {"DN50 → 57 mm（公制系列）"}},
      {{"pipe", "DN300", "10", "50", ""}, iso, {"DN300 → 323.9 mm（ISO 系列）"}},
      {{"pipe", "DN100", "10", "50", "DN15"},
       {},
       {"DN100 → 108 mm（公制系列）", "DN15 → 18 mm（公制系列）"}},
      {{"pipe", "100", "10", "50", ""}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields[1]);
    const linelist::Derivation d =
        linelist::Derive(linelist::LayoutOf(header), c.fields, '.', c.rule);
    ASSERT_EQ(linelist::ErrorText(d.results), "");
    std::vector<std::string> nominal;
    for (const linelist::Step& step : d.steps) {
      if (step.caption.find("公称直径") != std::string::npos) nominal.push_back(step.formula);
    }
    EXPECT_EQ(nominal, c.nominal);
  }
}

TEST(Words, FullWidthFiguresReadAsTheAsciiOnes) {
  const std::vector<std::string> header = {"kind",   "diameter", "length",           "thickness",
                                           "heads",  "nozzles",  "tracing_diameter", "tracing",
                                           "edition"};
  const linelist::Layout layout = linelist::LayoutOf(header);
  const auto compute = [&](std::vector<std::string> fields) {
    return linelist::Compute(layout, fields, '.');
  };
  const struct {
    const char* name;
    std::vector<std::string> typed, ascii;
  } cases[] = {
      {"digits and point",
       {"pipe", "５７", "８５．５", "５０", "", "", "", "", ""},
       {"pipe", "57", "85.5", "50", "", "", "", "", ""}},
      {"an ideographic space around a figure",
       {"pipe", "\u3000５７\u3000", "10", "50", "", "", "", "", ""},
       {"pipe", "57", "10", "50", "", "", "", "", ""}},
      {"nozzles and heads",
       {"vessel", "１０００", "３０００", "５０", "２", "５００ｘ２００；１００Ｘ１５０", "", "",
        ""},
       {"vessel", "1000", "3000", "50", "2", "500x200;100X150", "", "", ""}},
      {"a DN size and an edition",
       {"pipe", "ＤＮ５０", "10", "50", "", "", "", "", "２０１５"},
       {"pipe", "DN50", "10", "50", "", "", "", "", "2015"}},
      {"tracing by its Chinese name",
       {"pipe", "100", "10", "50", "", "", "25", "双管", ""},
       {"pipe", "100", "10", "50", "", "", "25", "wide", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const linelist::Results typed = compute(c.typed), ascii = compute(c.ascii);
    ASSERT_EQ(linelist::ErrorText(ascii), "");
    EXPECT_EQ(linelist::ErrorText(typed), "");
    EXPECT_EQ(typed.equivalentDiameter, ascii.equivalentDiameter);
    EXPECT_EQ(typed.nozzleArea, ascii.nozzleArea);
    EXPECT_EQ(typed.anticorrosionArea, ascii.anticorrosionArea);
    EXPECT_EQ(typed.insulationSurface, ascii.insulationSurface);
    EXPECT_EQ(typed.insulationVolume, ascii.insulationVolume);
  }
  // A full-width minus is a minus: the thickness is negative, not unreadable.
  const linelist::Results minus = compute({"pipe", "57", "10", "－５０", "", "", "", "", ""});
  ASSERT_TRUE(minus.fault);
  EXPECT_EQ(minus.fault->column, "thickness");
  EXPECT_EQ(minus.fault->reason, linelist::Reason::NotZeroOrMore) << linelist::ErrorText(minus);
}

}  // namespace
