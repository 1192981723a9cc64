#include "linelist/lines/compute.h"
#include "linelist/words/properties.h"

// The list's rule from the texts of its properties.
namespace linelist {

bool ReadSeries(std::string_view text, Rule& rule) {
  if (Trimmed(text).empty()) return true;
  const std::optional<PipeSeries> series = PipeSeriesNamed(text);
  if (series) rule.series = *series;
  return series.has_value();
}

bool ReadLayerBase(std::string_view text, Rule& rule) {
  if (Trimmed(text).empty()) return true;
  const std::optional<quantities::LayerBase> base = LayerBaseNamed(text);
  if (base) rule.layers = *base;
  return base.has_value();
}

Rule ReadDefaults(std::string_view edition, std::string_view headFactor, char decimalSeparator,
                  std::string_view series) {
  Rule rule;
  if (auto fault = ReadRule(edition, headFactor, decimalSeparator, rule)) {
    const Property property = fault->column == ColumnName(Column::Edition)
                                  ? Property::DefaultEdition
                                  : Property::DefaultHeadFactor;
    fault->column = PropertyName(property);
    throw FaultError(std::move(*fault));
  }
  if (!ReadSeries(series, rule)) {
    throw FaultError(Fault{Reason::NotSeries, std::string(PropertyName(Property::PipeSeries)),
                           std::string(series)});
  }
  return rule;
}

}  // namespace linelist
