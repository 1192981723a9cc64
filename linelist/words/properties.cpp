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
    {Property::DefaultInsulationMaterial, "default_insulation_material", "默认绝热材料"},
    {Property::DefaultJacket, "default_jacket", "默认保护层"},
    {Property::DefaultJacketThickness, "default_jacket_thickness", "默认保护层厚度(mm)"},
    {Property::DefaultVapourBarrier, "default_vapour_barrier", "默认防潮层"},
    {Property::DefaultRustRemoval, "default_rust_removal", "默认除锈级别"},
    {Property::DefaultCoating, "default_coating", "默认油漆做法"},
    {Property::DefaultCoatingItem, "default_coating_item", "默认刷油／防腐蚀"},
    {Property::BoqStandard, "boq_standard", "清单计算规范"},
    {Property::BoqPipeUnit, "boq_pipe_unit", "管道刷油计量单位(2013)"},
    {Property::LayerBase, "layer_base", "分层计算直径"},
    {Property::Organisation, "organisation", "编制单位"},
    {Property::PreparedBy, "prepared_by", "编制人"},
    {Property::CheckedBy, "checked_by", "审核人"},
    {Property::SheetDate, "sheet_date", "编制日期"},
    {Property::SheetNotes, "sheet_notes", "编制说明"},
};

constexpr LayerBaseNaming kLayerBases[] = {
    {quantities::LayerBase::Allowed, "norm", "定额式 D+2.1δ"},
    {quantities::LayerBase::Outer, "outer", "内层外径 D+2δ"},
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

std::span<const LayerBaseNaming> LayerBaseNames() {
  return kLayerBases;
}

std::optional<quantities::LayerBase> LayerBaseNamed(std::string_view text) {
  text = Trimmed(text);
  for (const LayerBaseNaming& b : kLayerBases) {
    if (IsNamed(text, b.name) || text == b.caption) return b.base;
  }
  return std::nullopt;
}

std::string_view LayerBaseName(quantities::LayerBase base) {
  return base == quantities::LayerBase::Allowed ? kLayerBases[0].name : kLayerBases[1].name;
}

}  // namespace linelist
