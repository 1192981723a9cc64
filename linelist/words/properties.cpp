#include "linelist/words/properties.h"

#include "linelist/words/columns.h"

namespace linelist {

namespace {

struct PropertyNaming {
  Property property;
  std::string_view name, caption;
};
constexpr PropertyNaming kProperties[] = {
    {Property::Project, "project", "工程名称"},
    {Property::DefaultEdition, "default_edition", "默认定额版本"},
    {Property::DefaultHeadFactor, "default_head_factor", "默认封头系数"},
    {Property::SummaryBrackets, "summary_brackets", "汇总分档"},
    {Property::PipeSeries, "pipe_series", "管径系列"},
};

}  // namespace

std::string_view PropertyName(Property property) {
  return kProperties[static_cast<std::size_t>(property)].name;
}

std::string_view PropertyCaption(Property property) {
  const PropertyNaming& naming = kProperties[static_cast<std::size_t>(property)];
  return naming.caption.empty() ? naming.name : naming.caption;
}

std::optional<Property> PropertyNamed(std::string_view header) {
  for (const PropertyNaming& p : kProperties) {
    if (HeaderNames(header, p.name) || HeaderNames(header, p.caption)) return p.property;
  }
  return std::nullopt;
}

}  // namespace linelist
