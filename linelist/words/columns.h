#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "quantities/quantities.h"

// The columns of a line list and the kinds of line it holds: their names, the
// captions the windows show, and which kind reads which column.
namespace linelist {

enum class Column {
  Kind,
  Diameter,
  Length,
  Thickness,
  Heads,
  TracingDiameter,
  TracingGap,
  Tracing,
  Nozzles,
  Count,        // valves, flanges, elbows, domes and turn-ups
  Angle,        // elbows: 90 or 45
  DomeRadius,   // domes: the sphere's radius, mm
  DomeRise,     // domes: the cap's rise, mm
  TurnupWidth,  // flange turn-ups, mm
  Edition,      // the norm's edition: 2000 or 2015
  HeadFactor,   // vessels
  // The work a line is priced as (linelist/words/work.h); each may be left
  // to the list's default.
  InsulationMaterial,
  Jacket,           // the protective layer
  JacketThickness,  // mm
  VapourBarrier,
  RustRemoval,  // a grade: St2, St3, Sa1, Sa2, Sa2½, Sa3
  Coating,      // a coating system: 红丹防锈漆2遍+调和漆2遍
  CoatingItem,  // 刷油 or 防腐蚀
  // Rectangular ducts' sides, mm.
  DuctWidth,
  DuctHeight,
  Joints,  // a pipe's joints to patch (补口)
  // Figures measured from drawings, in place of the formulas' (m², m³), and
  // the note that says where they come from.
  MeasuredArea,
  MeasuredSurface,
  MeasuredVolume,
  MeasuredNote,
};
inline constexpr std::size_t kColumnCount = 30;

std::string_view ColumnName(Column column);
// The column a header names, by its own name, a window caption or an
// estimator's word for it (外径, 保温厚度, 长度(m), ...), ignoring ASCII case and
// surrounding spaces.
std::optional<Column> ColumnNamed(std::string_view header);
// Whether a header names the diameter column as nominal sizes (公称直径, DN),
// whose plain numbers are DN sizes.
bool NamesNominalSizes(std::string_view header);
// The sheet's caption over a diameter column of nominal sizes.
inline constexpr std::string_view kNominalCaption = "公称直径(DN)";
// Whether a header cell is name (given in lower case) but for the case of its
// ASCII letters and the spaces around it.
bool HeaderNames(std::string_view header, std::string_view name);
// Whether text is name (given in lower case) but for the case of its ASCII
// letters. Inline, as are Trimmed, for the kind and sizes of every line.
inline bool IsNamed(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != name[i]) return false;
  }
  return true;
}
// text without the spaces around it.
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Where each known column sits in the file, -1 where it is absent.
struct Layout {
  std::array<int, kColumnCount> index;
  bool nominalDiameter = false;  // the diameter column holds DN sizes: 50 is DN50
  int operator[](Column c) const { return index[static_cast<std::size_t>(c)]; }
};
// Throws HeaderError (linelist/fault.h) for a missing required or a repeated
// column.
Layout LayoutOf(std::span<const std::string_view> header);
Layout LayoutOf(std::span<const std::string> header);

// The label of an error that belongs to the line as a whole, not to a column;
// no header can name it.
inline constexpr std::string_view kWholeLine = "(line)";

enum class Kind { None, Pipe, Vessel, Valve, Flange, Elbow, Dome, Turnup, Duct };
inline constexpr std::size_t kKindCount = 9;  // Kind::None among them

// Each kind of line with the names its kind column accepts: its own and the
// window's caption.
struct KindNaming {
  Kind kind;
  std::string_view name;
  std::string_view caption;
};
std::span<const KindNaming> Kinds();
// The kind a field names by its name or caption, ignoring ASCII case and the
// spaces around it; Kind::None for none.
Kind KindNamed(std::string_view text);
// A kind's own name ("pipe"), empty for Kind::None.
std::string_view KindName(Kind kind);

// The tracing arrangements, by their names in a file ("single", "wide") and
// the captions the sheet shows and offers (单管, 双管).
struct TracingNaming {
  quantities::Arrangement arrangement;
  std::string_view name;
  std::string_view caption;
};
std::span<const TracingNaming> TracingNames();
// The arrangement a field names by its name or caption, ignoring ASCII case
// (empty: single); none for another text.
std::optional<quantities::Arrangement> TracingNamed(std::string_view text);

// Whether a line of this kind reads the column: a table, as every line asks
// it several times.
extern const std::array<std::array<bool, kColumnCount>, kKindCount> kKindUses;
inline bool KindUses(Kind kind, Column column) {
  return kKindUses[static_cast<std::size_t>(kind)][static_cast<std::size_t>(column)];
}

// The column's caption in the style of the calculator's windows (its first
// Chinese alias), or its own name where it has none.
std::string_view ColumnCaption(Column column);

// The caption the take-off sheet shows over a column with this header text:
// its own for the known columns and for `line` and `notes`, or the text
// itself (an estimator's 位号 stays 位号). ColumnNamed knows the known
// columns' sheet captions too.
std::string SheetCaption(std::string_view header);

// The free columns the take-off sheet starts a list with: `line` and `notes`.
std::span<const std::string_view> SheetFreeColumns();
// Which of them a header names, by its name, its sheet caption or an
// estimator's word for it (名称, 位号, 管线号 name the line; 说明 the notes).
std::optional<std::string_view> FreeColumnNamed(std::string_view header);

// The text an empty field of an optional column stands for; empty for a
// column without a default. The edition and head factor a list leaves empty
// may instead come from a Rule given to Compute.
std::string_view DefaultText(Column column);

// A kind's Chinese caption ("管道"), empty for Kind::None.
std::string_view KindCaption(Kind kind);

// The caption of one of a kind's three results (0 the anti-corrosion area, 1
// the insulation's surface, 2 its volume), as that kind's page or line shows
// it: the vessel page's own for vessels ("设备绝热后表面积"), the pipe page's
// for pipes, and the kind's caption before the pipe page's for the rest.
std::string ResultCaption(Kind kind, std::size_t quantity);

}  // namespace linelist
