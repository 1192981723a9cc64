#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linelist/words/columns.h"
#include "linelist/words/fault.h"
#include "linelist/words/properties.h"

// The work a line is priced as: its insulation material, protective layer,
// vapour barrier, rust removal and coating system, as a line's work columns
// and the list's defaults for them hold them; and the edition of the
// national measurement standard the bill of quantities follows.
namespace linelist {

// One part of a coating system: a paint and its coats ("红丹防锈漆2遍") or its
// dry film ("环氧富锌底漆80μm"), or both.
struct CoatingPart {
  std::string paint;
  int coats = 0;     // 0: not given
  std::string film;  // the film thickness in μm as typed ("80"), empty: not given
  bool operator==(const CoatingPart&) const = default;
};

// Reads a coating system: parts joined by '+' (or '＋'), each a paint name
// followed by "N遍" (N a whole number from 1, or 一 to 十, 两), "Nμm" (also
// "um", "µm", N a positive number) or both. Spaces around parts are
// ignored. Empty text: no parts. Throws FaultError (Reason::NotCoating, with
// the part at fault as its text) for a part that cannot be read.
std::vector<CoatingPart> ReadCoating(std::string_view text, std::string_view column = "coating");
// A part as it is written back: "红丹防锈漆2遍", "环氧富锌底漆80μm".
std::string CoatingPartText(const CoatingPart& part);

// The rust removal grades of GB/T 8923.1: hand and power tool (St2, St3) and
// blasting (Sa1, Sa2, Sa2½, Sa3).
// The grade a text names, written as the standard writes it ("Sa2½"),
// ignoring ASCII case, spaces and full width; "Sa2.5" and "Sa2 1/2" are
// Sa2½. Empty text: empty; none for a text that names no grade.
std::optional<std::string> RustGradeNamed(std::string_view text);
std::span<const std::string_view> RustGrades();

// What the coating is priced as: ordinary painting (刷油, items 031201) or
// anti-corrosion coatings (防腐蚀, items 031202).
enum class CoatingItem { Painting, AntiCorrosion };
// 刷油 or 防腐蚀 (also "painting", "anticorrosion"); empty text: painting;
// none for another text.
std::optional<CoatingItem> CoatingItemNamed(std::string_view text);
std::string_view CoatingItemCaption(CoatingItem item);

// The edition of the national measurement standard (GB 50856) a bill
// follows: GB 50856-2013 or GB/T 50856-2024 (the default).
enum class BoqStandard { E2013, E2024 };
// "2013" or "2024"; empty text: 2024; none for another text.
std::optional<BoqStandard> BoqStandardNamed(std::string_view text);
std::string_view BoqStandardName(BoqStandard standard);
// "GB 50856-2013", "GB/T 50856-2024".
std::string_view BoqStandardTitle(BoqStandard standard);

// How a 2013 bill measures pipe painting and pipe anti-corrosion: in m²
// (the default) or in metres of centre line, both of which that edition
// allows. A 2024 bill always measures them in metres.
enum class PipeCoatingUnit { SquareMetres, Metres };
// "m2", "m²" or "m"; empty text: m²; none for another text.
std::optional<PipeCoatingUnit> PipeCoatingUnitNamed(std::string_view text);

// The work texts of one line, each its own field or, where it is empty, the
// list's default for it.
struct WorkTexts {
  std::string_view insulationMaterial, jacket, jacketThickness, vapourBarrier, rustRemoval, coating,
      coatingItem;
};

// The list's defaults for the work columns and its bill settings, read and
// checked once. Each text as the file holds it.
struct WorkDefaults {
  std::string insulationMaterial, jacket, jacketThickness, vapourBarrier, rustRemoval, coating,
      coatingItem;
  BoqStandard standard = BoqStandard::E2024;
  PipeCoatingUnit pipeUnit = PipeCoatingUnit::SquareMetres;
  bool operator==(const WorkDefaults&) const = default;
};
// The properties WorkDefaults holds, in the order of ReadWorkDefaults' texts.
inline constexpr std::size_t kWorkProperties = 9;
inline constexpr Property kWorkProperty[kWorkProperties] = {Property::DefaultInsulationMaterial,
                                                            Property::DefaultJacket,
                                                            Property::DefaultJacketThickness,
                                                            Property::DefaultVapourBarrier,
                                                            Property::DefaultRustRemoval,
                                                            Property::DefaultCoating,
                                                            Property::DefaultCoatingItem,
                                                            Property::BoqStandard,
                                                            Property::BoqPipeUnit};
// Reads the texts of the kWorkProperty properties (empty: none, or the
// program's own). Throws FaultError naming the property at fault.
WorkDefaults ReadWorkDefaults(std::span<const std::string_view, kWorkProperties> texts,
                              char decimalSeparator);
// Checks one work field of a line (coating, rust removal, coating item, the
// jacket's thickness); none when it reads. Other columns: none.
std::optional<Fault> CheckWorkField(Column column, std::string_view text, char decimalSeparator);

// The common values the sheet offers for a work column (free text is
// allowed too); empty for another column.
std::span<const std::string_view> CommonValues(Column column);

}  // namespace linelist
