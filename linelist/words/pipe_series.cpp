#include "linelist/words/pipe_series.h"

#include <charconv>

#include "linelist/words/columns.h"
#include "linelist/words/numbers.h"

namespace linelist {

namespace {

constexpr SeriesNaming kSeries[] = {
    {PipeSeries::Metric, "metric", "公制系列"},
    {PipeSeries::Iso, "iso", "ISO 系列"},
};

// HG/T 20553 series II: the outer diameters of the metric seamless and
// welded steel pipes (GB/T 17395, GB/T 8163) most Chinese petrochemical
// designs use.
constexpr NominalSize kMetric[] = {
    {10, "14"},     {15, "18"},     {20, "25"},     {25, "32"},     {32, "38"},     {40, "45"},
    {50, "57"},     {65, "76"},     {80, "89"},     {100, "108"},   {125, "133"},   {150, "159"},
    {200, "219"},   {250, "273"},   {300, "325"},   {350, "377"},   {400, "426"},   {450, "480"},
    {500, "530"},   {600, "630"},   {700, "720"},   {800, "820"},   {900, "920"},   {1000, "1020"},
    {1200, "1220"}, {1400, "1420"}, {1600, "1620"}, {1800, "1820"}, {2000, "2020"},
};

// HG/T 20553 series Ia: ISO 4200's outer diameters, GB/T 17395 series 1.
constexpr NominalSize kIso[] = {
    {6, "10.2"},    {8, "13.5"},    {10, "17.2"},   {15, "21.3"},   {20, "26.9"},   {25, "33.7"},
    {32, "42.4"},   {40, "48.3"},   {50, "60.3"},   {65, "76.1"},   {80, "88.9"},   {100, "114.3"},
    {125, "139.7"}, {150, "168.3"}, {200, "219.1"}, {250, "273"},   {300, "323.9"}, {350, "355.6"},
    {400, "406.4"}, {450, "457"},   {500, "508"},   {600, "610"},   {700, "711"},   {800, "813"},
    {900, "914"},   {1000, "1016"}, {1200, "1219"}, {1400, "1422"}, {1600, "1626"}, {1800, "1829"},
    {2000, "2032"},
};

// A whole number of digits only, as a DN is written; -1 for anything else.
int WholeNumber(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || text[0] == '-' ||
      text[0] == '+') {
    return -1;
  }
  return value;
}

}  // namespace

std::span<const SeriesNaming> PipeSeriesNames() {
  return kSeries;
}

std::string_view PipeSeriesName(PipeSeries series) {
  return kSeries[static_cast<int>(series)].name;
}

std::string_view PipeSeriesCaption(PipeSeries series) {
  return kSeries[static_cast<int>(series)].caption;
}

std::optional<PipeSeries> PipeSeriesNamed(std::string_view text) {
  text = Trimmed(text);
  for (const SeriesNaming& s : kSeries) {
    if (IsNamed(text, s.name) || text == s.caption) return s.series;
  }
  return std::nullopt;
}

std::span<const NominalSize> SeriesSizes(PipeSeries series) {
  if (series == PipeSeries::Iso) return kIso;
  return kMetric;
}

std::optional<int> NominalOf(std::string_view text, bool nominal) {
  text = Trimmed(text);
  if (text.size() >= 2 && IsNamed(text.substr(0, 2), "dn")) {
    return WholeNumber(Trimmed(text.substr(2)));
  }
  if (!nominal || text.empty()) return std::nullopt;
  return WholeNumber(text);
}

std::string_view OuterDiameterOf(int dn, PipeSeries series) {
  for (const NominalSize& size : SeriesSizes(series)) {
    if (size.dn == dn) return size.outerDiameter;
  }
  return {};
}

std::string_view OuterDiameterOfField(std::string_view field, bool nominal, PipeSeries series) {
  std::string buffer;
  const std::optional<int> dn = NominalOf(HalfWidth(field, buffer), nominal);
  return dn && *dn > 0 ? OuterDiameterOf(*dn, series) : std::string_view();
}

}  // namespace linelist
