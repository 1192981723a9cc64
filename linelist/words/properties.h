#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "quantities/quantities.h"

// The list's own properties and the names a file gives them.
namespace linelist {

// The list's own properties, each kept in a column of its own whose value is
// on the first line: the project name, the rule of the lines that leave
// their edition or head factor empty, and the pipe series of its DN sizes.
// The brackets of the summary for pricing (BracketsText) are one too.
// The defaults of the work columns and the bill's standard are too
// (linelist/words/work.h), and the diameters a pipe's insulation layers are
// laid on (LayerBase).
enum class Property {
  Project,
  DefaultEdition,
  DefaultHeadFactor,
  SummaryBrackets,
  PipeSeries,
  DefaultInsulationMaterial,
  DefaultJacket,
  DefaultJacketThickness,
  DefaultVapourBarrier,
  DefaultRustRemoval,
  DefaultCoating,
  DefaultCoatingItem,
  BoqStandard,  // the bill's edition of GB 50856: 2024 or 2013
  BoqPipeUnit,  // a 2013 bill's unit of pipe painting: m2 or m
  LayerBase,
  // The 计算书's cover: who made the list for whom and when, and how.
  Organisation,
  PreparedBy,
  CheckedBy,
  SheetDate,   // the date the cover and signatures carry, as typed
  SheetNotes,  // 编制说明: the norm's edition, the bill's standard, drawings, ...
};
inline constexpr std::size_t kPropertyCount = 20;
// The cover's properties after the project name, in the order it lists them.
inline constexpr std::size_t kCoverProperties = 4;
inline constexpr Property kCoverProperty[kCoverProperties] = {
    Property::Organisation, Property::PreparedBy, Property::CheckedBy, Property::SheetDate};
// The properties that make up the list's rule, in the order of their texts.
inline constexpr std::size_t kRuleProperties = 3;
inline constexpr Property kRuleProperty[kRuleProperties] = {
    Property::DefaultEdition, Property::DefaultHeadFactor, Property::PipeSeries};
// Its column's own name ("default_edition").
std::string_view PropertyName(Property property);
// Its column's Chinese caption ("默认定额版本"), or its own name where it has none.
std::string_view PropertyCaption(Property property);
// The property a header names, by its own name or caption, ignoring ASCII
// case and surrounding spaces.
std::optional<Property> PropertyNamed(std::string_view header);

// The diameters insulation layers are laid on, by their names in a file
// ("norm", "outer") and the captions the sheet shows.
struct LayerBaseNaming {
  quantities::LayerBase base;
  std::string_view name;
  std::string_view caption;
};
std::span<const LayerBaseNaming> LayerBaseNames();
// The base a text names by its name or caption, ignoring ASCII case and the
// spaces around it; none for another text.
std::optional<quantities::LayerBase> LayerBaseNamed(std::string_view text);
// Its own name.
std::string_view LayerBaseName(quantities::LayerBase base);

}  // namespace linelist
