/*
 * Resolves the words of a line list, its headers, kinds and tracing names, to enum values, and
 * gives back the names and captions to show for them. Constant tables hold the spellings, and
 * lookups scan them in order, so the first match wins. ColumnNamed tries column names and captions
 * before the estimators' words; LayoutOf builds on it to map a header row to positions, throwing
 * HeaderError when a column repeats or a required one is absent. Which kind reads which column is
 * worked out once, at compile time, into kKindUses.
 */
#include "linelist/words/columns.h"

#include <array>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "linelist/words/fault.h"

namespace linelist {

namespace {

struct Naming {
  Column column;
  std::string_view name;
};

// Each column by its own name and by the captions of the window fields it
// stands for.
constexpr Naming kNames[] = {
    {Column::Kind, "kind"},
    {Column::Diameter, "diameter"},
    {Column::Diameter, "管道直径(mm)"},
    {Column::Diameter, "设备直径(mm)"},
    {Column::Length, "length"},
    {Column::Length, "管道长度(m)"},
    {Column::Length, "设备筒体长度(mm)"},
    {Column::Thickness, "thickness"},
    {Column::Thickness, "绝热层厚度(mm)"},
    {Column::Thickness, "保温层厚度(mm)"},
    {Column::Heads, "heads"},
    {Column::Heads, "封头数量(个)"},
    {Column::TracingDiameter, "tracing_diameter"},
    {Column::TracingDiameter, "伴热管直径(mm)"},
    {Column::TracingGap, "tracing_gap"},
    {Column::TracingGap, "主管与伴热管间隙(mm)"},
    {Column::Tracing, "tracing"},
    {Column::Nozzles, "nozzles"},
    {Column::Count, "count"},
    {Column::Count, "数量(个)"},
    {Column::Angle, "angle"},
    {Column::Angle, "弯头角度(°)"},
    {Column::DomeRadius, "dome_radius"},
    {Column::DomeRadius, "拱顶球面半径(mm)"},
    {Column::DomeRise, "dome_rise"},
    {Column::DomeRise, "拱高(mm)"},
    {Column::TurnupWidth, "turnup_width"},
    {Column::TurnupWidth, "翻边宽度(mm)"},
    {Column::Edition, "edition"},
    {Column::Edition, "定额版本"},
    {Column::HeadFactor, "head_factor"},
    {Column::HeadFactor, "封头系数"},
    {Column::InsulationMaterial, "insulation_material"},
    {Column::InsulationMaterial, "绝热材料"},
    {Column::Jacket, "jacket"},
    {Column::Jacket, "保护层"},
    {Column::JacketThickness, "jacket_thickness"},
    {Column::JacketThickness, "保护层厚度(mm)"},
    {Column::VapourBarrier, "vapour_barrier"},
    {Column::VapourBarrier, "防潮层"},
    {Column::RustRemoval, "rust_removal"},
    {Column::RustRemoval, "除锈级别"},
    {Column::Coating, "coating"},
    {Column::Coating, "油漆做法"},
    {Column::CoatingItem, "coating_item"},
    {Column::CoatingItem, "刷油／防腐蚀"},
    {Column::DuctWidth, "duct_width"},
    {Column::DuctWidth, "风管宽度(mm)"},
    {Column::DuctHeight, "duct_height"},
    {Column::DuctHeight, "风管高度(mm)"},
    {Column::Joints, "joints"},
    {Column::Joints, "补口数(个)"},
    {Column::MeasuredArea, "measured_area"},
    {Column::MeasuredArea, "实测防腐面积(m2)"},
    {Column::MeasuredSurface, "measured_surface"},
    {Column::MeasuredSurface, "实测绝热外表面积(m2)"},
    {Column::MeasuredVolume, "measured_volume"},
    {Column::MeasuredVolume, "实测绝热体积(m3)"},
    {Column::MeasuredNote, "measured_note"},
    {Column::MeasuredNote, "实测说明"},
};

// The take-off sheet's captions, shorter where one column serves both pages.
// A header may name its column by them too, so a block copied with the
// sheet's captions pastes back. Columns without one show their window caption.
constexpr Naming kSheetCaptions[] = {
    {Column::Kind, "类型"},
    {Column::Diameter, "直径(mm)"},
    {Column::Length, "长度（管道 m／设备 mm）"},
    {Column::Thickness, "绝热层厚度(mm)"},
    {Column::Heads, "封头数量(个)"},
    {Column::TracingDiameter, "伴热管直径(mm)"},
    {Column::TracingGap, "伴热管间隙(mm)"},
    {Column::Tracing, "伴热方式"},
    {Column::Nozzles, "人孔、管口"},
};

// The free columns the sheet starts a list with, and their captions.
constexpr std::string_view kFreeColumns[] = {"line", "notes"};
// Runs parallel to kFreeColumns: FreeColumnIndex gives one index used in both, so an entry added
// to either needs its partner at the same place.
constexpr std::string_view kFreeCaptions[] = {"管线号/位号", "备注"};

// The words estimators head their own lists with, and what each names: a
// known column or, with none, one of the free columns. A word may carry its
// unit in brackets, but only the unit the program reads the column in: a
// 长度(mm) over pipes, whose lengths are read in metres, names nothing. A
// nominal diameter column holds sizes, not millimetres: 50 there is DN50.
struct Word {
  // Compared with a WordKey, so it must be written like one: lower case, no spaces, ASCII
  // brackets.
  std::string_view word;
  std::optional<Column> column;
  std::string_view unit = {};
  // The kFreeColumns name that a word without a column stands for; FreeColumnNamed returns it.
  std::string_view free = {};
  bool nominal = false;
};
constexpr std::string_view kMm = "mm", kM = "m", kPieces = "个";
constexpr Word kWords[] = {
    {"类别", Column::Kind},
    {"外径", Column::Diameter, kMm},
    {"管径", Column::Diameter, kMm},
    {"管道外径", Column::Diameter, kMm},
    {"管外径", Column::Diameter, kMm},
    {"直径", Column::Diameter, kMm},
    {"设备外径", Column::Diameter, kMm},
    {"公称直径", Column::Diameter, {}, {}, true},
    {"公称通径", Column::Diameter, {}, {}, true},
    {"dn", Column::Diameter, {}, {}, true},
    {"长度", Column::Length, kM},
    {"管长", Column::Length, kM},
    {"管道长度", Column::Length, kM},
    {"管线长度", Column::Length, kM},
    {"长度(m/mm)", Column::Length},
    {"筒体长度", Column::Length, kMm},
    {"设备筒体长度", Column::Length, kMm},
    {"保温厚度", Column::Thickness, kMm},
    {"绝热厚度", Column::Thickness, kMm},
    {"保温层厚度", Column::Thickness, kMm},
    {"绝热层厚度", Column::Thickness, kMm},
    {"厚度", Column::Thickness, kMm},
    {"封头数量", Column::Heads, kPieces},
    {"封头个数", Column::Heads, kPieces},
    {"伴热管径", Column::TracingDiameter, kMm},
    {"伴热管直径", Column::TracingDiameter, kMm},
    {"伴热管外径", Column::TracingDiameter, kMm},
    {"伴热管间隙", Column::TracingGap, kMm},
    {"伴热间隙", Column::TracingGap, kMm},
    {"伴热形式", Column::Tracing},
    {"管口", Column::Nozzles},
    {"数量", Column::Count, kPieces},
    {"个数", Column::Count, kPieces},
    {"件数", Column::Count, kPieces},
    {"角度", Column::Angle, "°"},
    {"弯头角度", Column::Angle, "°"},
    {"球面半径", Column::DomeRadius, kMm},
    {"拱顶半径", Column::DomeRadius, kMm},
    {"翻边宽度", Column::TurnupWidth, kMm},
    {"风管宽度", Column::DuctWidth, kMm},
    {"风管宽", Column::DuctWidth, kMm},
    {"风管高度", Column::DuctHeight, kMm},
    {"风管高", Column::DuctHeight, kMm},
    {"补口数", Column::Joints, kPieces},
    {"补口个数", Column::Joints, kPieces},
    {"补口", Column::Joints, kPieces},
    {"名称", std::nullopt, {}, "line"},
    {"位号", std::nullopt, {}, "line"},
    {"管线号", std::nullopt, {}, "line"},
    {"管线编号", std::nullopt, {}, "line"},
    {"管道编号", std::nullopt, {}, "line"},
    {"设备位号", std::nullopt, {}, "line"},
    {"编号", std::nullopt, {}, "line"},
    {"说明", std::nullopt, {}, "notes"},
    {"保温材料", Column::InsulationMaterial},
    {"绝热材料品种", Column::InsulationMaterial},
    {"保温材质", Column::InsulationMaterial},
    {"保冷材料", Column::InsulationMaterial},
    {"保护层材料", Column::Jacket},
    {"外护层", Column::Jacket},
    {"保护层厚度", Column::JacketThickness, kMm},
    {"外护层厚度", Column::JacketThickness, kMm},
    {"防潮层材料", Column::VapourBarrier},
    {"除锈等级", Column::RustRemoval},
    {"除锈", Column::RustRemoval},
    {"油漆", Column::Coating},
    {"涂装", Column::Coating},
    {"涂层", Column::Coating},
    {"防腐做法", Column::Coating},
    {"刷油/防腐蚀", Column::CoatingItem},
};

// The other ways of writing a unit in a header's brackets.
constexpr std::pair<std::string_view, std::string_view> kUnitWords[] = {
    {"毫米", kMm}, {"米", kM}, {"只", kPieces}, {"度", "°"}};

// A header as its words are compared: without spaces (ASCII and full-width)
// and with full-width brackets made ASCII.
std::string WordKey(std::string_view header) {
  std::string key;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string_view rest = header.substr(i);
    if (header[i] == ' ') continue;
    if (rest.starts_with("\u3000")) {
      // The full-width space and brackets each take three bytes in UTF-8: two are skipped here and
      // the third by the loop's ++i.
      i += 2;
    } else if (rest.starts_with("\uff08")) {
      key += '(';
      i += 2;
    } else if (rest.starts_with("\uff09")) {
      key += ')';
      i += 2;
    } else {
      key += header[i];
    }
  }
  return key;
}

// The word a header is, alone or followed by its unit in brackets.
const Word* WordNamed(std::string_view header) {
  const std::string key = WordKey(header);
  const std::string_view k = key;
  for (const Word& w : kWords) {
    if (IsNamed(k, w.word)) return &w;
    // The two extra bytes guarantee room for a pair of brackets, so front, back and the size - 2
    // below stay valid. With 外径(mm) the tail is (mm) and the unit mm.
    if (w.unit.empty() || !k.starts_with(w.word) || k.size() < w.word.size() + 2) continue;
    const std::string_view tail = k.substr(w.word.size());
    // 补口 begins 补口数 as well, so a tail that is not in brackets only rules out this word, and the
    // search goes on.
    if (tail.front() != '(' || tail.back() != ')') continue;
    const std::string_view unit = tail.substr(1, tail.size() - 2);
    if (IsNamed(unit, w.unit)) return &w;
    // 长度(米) matches here: 米 pairs with m, the unit of 长度. 长度(毫米) does not, as 毫米 pairs with mm.
    for (const auto& [other, same] : kUnitWords) {
      if (same == w.unit && unit == other) return &w;
    }
  }
  return nullptr;
}

// Kind::None has no entry, so lookups reach it only as their fallback, and it gets no totals row,
// since those follow this table and its order.
constexpr KindNaming kKinds[] = {
    {Kind::Pipe, "pipe", "管道"},         {Kind::Vessel, "vessel", "设备"},
    {Kind::Valve, "valve", "阀门"},       {Kind::Flange, "flange", "法兰"},
    {Kind::Elbow, "elbow", "弯头"},       {Kind::Dome, "dome", "拱顶"},
    {Kind::Turnup, "turnup", "法兰翻边"}, {Kind::Duct, "duct", "风管"},
};

constexpr TracingNaming kTracings[] = {
    {quantities::Arrangement::Single, "single", "单管"},
    {quantities::Arrangement::Wide, "wide", "双管"},
};

// Length is not among them: a list of valves, flanges and elbows has none.
// Diameter and thickness stay required although a dome reads no diameter and
// a turn-up no thickness: such a list keeps those columns, empty.
constexpr Column kRequired[] = {Column::Kind, Column::Diameter, Column::Thickness};

// Which free column a header names by its name or caption; -1 for none.
int FreeColumnIndex(std::string_view header) {
  for (std::size_t i = 0; i < std::size(kFreeColumns); ++i) {
    if (HeaderNames(header, kFreeColumns[i]) || HeaderNames(header, kFreeCaptions[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

std::span<const KindNaming> Kinds() {
  return kKinds;
}

Kind KindNamed(std::string_view text) {
  text = Trimmed(text);
  for (const KindNaming& k : kKinds) {
    if (IsNamed(text, k.name) || IsNamed(text, k.caption)) return k.kind;
  }
  return Kind::None;
}

std::string_view KindName(Kind kind) {
  for (const KindNaming& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return {};
}

std::span<const TracingNaming> TracingNames() {
  return kTracings;
}

std::optional<quantities::Arrangement> TracingNamed(std::string_view text) {
  text = Trimmed(text);
  // Agrees with the text DefaultText gives for this column, so an empty field and the word single
  // mean the same; the two must change together.
  if (text.empty()) return quantities::Arrangement::Single;
  for (const TracingNaming& t : kTracings) {
    if (IsNamed(text, t.name) || text == t.caption) return t.arrangement;
  }
  return std::nullopt;
}

namespace {

// Called only to fill kKindUses at compile time. Every case yields false for Kind::None, so a line
// of no kind reads no column. An elbow, for example, reads Diameter, Thickness, Count and Angle
// but no Length, and a dome has its radius and rise in place of a diameter.
constexpr bool Uses(Kind kind, Column column) {
  const bool fitting = kind == Kind::Valve || kind == Kind::Flange || kind == Kind::Elbow;
  switch (column) {
    case Column::Diameter:
      return kind != Kind::None && kind != Kind::Dome && kind != Kind::Duct;
    case Column::Thickness:
      return kind != Kind::None && kind != Kind::Turnup;
    case Column::Length:
      return kind == Kind::Pipe || kind == Kind::Vessel || kind == Kind::Duct;
    case Column::Heads:
    case Column::HeadFactor:
    case Column::Nozzles:
      return kind == Kind::Vessel;
    case Column::TracingDiameter:
    case Column::TracingGap:
    case Column::Tracing:
      return kind == Kind::Pipe;
    // The exact complement of Length among the real kinds: a line either has a length or is
    // counted.
    case Column::Count:
      return fitting || kind == Kind::Dome || kind == Kind::Turnup;
    case Column::DomeRadius:
    case Column::DomeRise:
      return kind == Kind::Dome;
    case Column::TurnupWidth:
      return kind == Kind::Turnup;
    case Column::Angle:
      return kind == Kind::Elbow;
    // A turn-up is coated, not insulated; fittings are painted with their
    // pipe, so their own coating is priced by no item.
    case Column::InsulationMaterial:
    case Column::Jacket:
    case Column::JacketThickness:
    case Column::VapourBarrier:
      return kind != Kind::None && kind != Kind::Turnup;
    case Column::RustRemoval:
    case Column::Coating:
    case Column::CoatingItem:
      return kind == Kind::Pipe || kind == Kind::Vessel || kind == Kind::Dome ||
             kind == Kind::Turnup || kind == Kind::Duct;
    case Column::DuctWidth:
    case Column::DuctHeight:
      return kind == Kind::Duct;
    case Column::Joints:
      return kind == Kind::Pipe;
    // A turn-up has no insulation, so of the three measured figures it reads only the area.
    case Column::MeasuredSurface:
    case Column::MeasuredVolume:
      return kind != Kind::None && kind != Kind::Turnup;
    // Left for Kind, Edition, MeasuredArea and MeasuredNote, which every real kind reads. A new
    // column without a case of its own lands here too and counts as read by all of them.
    default:
      return kind != Kind::None;
  }
}

}  // namespace

// Indexed by the enum values: [5][10] is Elbow and Angle, true, while [1][10], a pipe's angle, is
// false. kKindCount and kColumnCount must match the enums, or KindUses reads outside the table.
// constinit makes the compiler reject a table it cannot build before the program runs, so static
// initialisers elsewhere may read it.
constinit const std::array<std::array<bool, kColumnCount>, kKindCount> kKindUses = [] {
  std::array<std::array<bool, kColumnCount>, kKindCount> uses{};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      uses[k][c] = Uses(static_cast<Kind>(k), static_cast<Column>(c));
    }
  }
  return uses;
}();

std::string_view ColumnCaption(Column column) {
  for (const Naming& n : kNames) {
    // A first byte of 0x80 or more marks a name that does not start in ASCII, here the Chinese
    // captions; the cast is needed where char is signed. Diameter has two such names and gets the
    // earlier, 管道直径(mm), while Tracing has none and falls through to tracing.
    if (n.column == column && static_cast<unsigned char>(n.name.front()) >= 0x80) return n.name;
  }
  return ColumnName(column);
}

std::string_view DefaultText(Column column) {
  switch (column) {
    case Column::Heads:
      return "1";
    case Column::TracingGap:
      return "15";
    case Column::Tracing:
      return "single";
    case Column::Count:
      return "1";
    case Column::Angle:
      return "90";
    case Column::Edition:
      return "2000";
    case Column::HeadFactor:
      return "1.6";
    default:
      return {};
  }
}

std::string_view ColumnName(Column column) {
  // Each column's first name, looked up by the column: a line's faults and
  // bounds name their column on every line.
  static constexpr auto kOwnNames = [] {
    std::array<std::string_view, kColumnCount> names{};
    for (const Naming& n : kNames) {
      std::string_view& name = names[static_cast<std::size_t>(n.column)];
      // Only the first entry of a column is kept, so its own name must stay ahead of its captions
      // in kNames, or faults would name the column by a caption.
      if (name.empty()) name = n.name;
    }
    return names;
  }();
  const auto i = static_cast<std::size_t>(column);
  return i < kOwnNames.size() ? kOwnNames[i] : "?";
}

bool HeaderNames(std::string_view header, std::string_view name) {
  return !name.empty() && IsNamed(Trimmed(header), name);
}

std::optional<Column> ColumnNamed(std::string_view header) {
  // Names and captions have to match as written, apart from ASCII case and outer spaces; only the
  // words tried afterwards allow full-width brackets and inner spaces to vary.
  for (std::span<const Naming> names : {std::span<const Naming>(kNames), {kSheetCaptions}}) {
    for (const Naming& n : names) {
      if (HeaderNames(header, n.name)) return n.column;
    }
  }
  const Word* word = WordNamed(header);
  // A word for a free column has no column, so it ends as none, like an unknown header;
  // FreeColumnNamed tells the two apart.
  return word != nullptr ? word->column : std::nullopt;
}

bool NamesNominalSizes(std::string_view header) {
  const Word* word = WordNamed(header);
  return word != nullptr && word->nominal;
}

std::string SheetCaption(std::string_view header) {
  // Tested first because ColumnNamed also resolves 公称直径 and DN to Diameter, whose caption 直径(mm)
  // would present the sizes as millimetres.
  if (NamesNominalSizes(header)) return std::string(kNominalCaption);
  if (const std::optional<Column> column = ColumnNamed(header)) {
    for (const Naming& n : kSheetCaptions) {
      if (n.column == *column) return std::string(n.name);
    }
    return std::string(ColumnCaption(*column));
  }
  // An estimator's own word for a free column stays theirs.
  const int free = FreeColumnIndex(header);
  // line becomes 管线号/位号, but 名称 or an unknown header comes back unchanged, since FreeColumnIndex
  // does not look among the words.
  return free >= 0 ? std::string(kFreeCaptions[free]) : std::string(header);
}

std::span<const std::string_view> SheetFreeColumns() {
  return kFreeColumns;
}

std::optional<std::string_view> FreeColumnNamed(std::string_view header) {
  const int free = FreeColumnIndex(header);
  if (free >= 0) return kFreeColumns[free];
  const Word* word = WordNamed(header);
  // The column test keeps out words of known columns: 保温厚度 is in kWords but names no free column.
  if (word != nullptr && !word->column) return word->free;
  return std::nullopt;
}

Layout LayoutOf(std::span<const std::string_view> header) {
  Layout layout;
  // Layout gives index no initial values, and both the repeat test and the required-column test
  // below rely on -1 for absent.
  layout.index.fill(-1);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::optional<Column> column = ColumnNamed(header[i]);
    // Unknown headers are passed over but keep their place in the count: line, kind, dn, thickness
    // gives Kind 1, Diameter 2 and Thickness 3, with nominalDiameter set by dn.
    if (!column) continue;
    int& slot = layout.index[static_cast<std::size_t>(*column)];
    // Different spellings of one column also collide: 外径 beside DN throws, since only one position
    // can be kept.
    if (slot >= 0) {
      throw HeaderError(Fault{Reason::RepeatedColumn, std::string(ColumnName(*column))});
    }
    slot = static_cast<int>(i);
    if (*column == Column::Diameter) layout.nominalDiameter = NamesNominalSizes(header[i]);
  }
  for (Column required : kRequired) {
    if (layout[required] < 0) {
      // A list saved with semicolons or tabs reads as one column.
      const bool oneField = header.size() == 1 && header[0].find_first_of(";\t") != header[0].npos;
      Fault fault{Reason::MissingColumn, std::string(ColumnName(required))};
      // A header such as kind;diameter;thickness arrives as a single unknown field, so Kind is the
      // first column found missing; count 1 marks this case apart from a plain missing column.
      fault.count = oneField ? 1 : 0;
      throw HeaderError(std::move(fault));
    }
  }
  return layout;
}

Layout LayoutOf(std::span<const std::string> header) {
  const std::vector<std::string_view> views(header.begin(), header.end());
  return LayoutOf(views);
}

std::string_view KindCaption(Kind kind) {
  for (const KindNaming& k : Kinds()) {
    if (k.kind == kind) return k.caption;
  }
  return {};
}

std::string ResultCaption(Kind kind, std::size_t quantity) {
  static constexpr std::string_view kPipe[] = {"防腐面积", "绝热层外表面积", "绝热层体积"};
  static constexpr std::string_view kVessel[] = {"设备防腐面积", "设备绝热后表面积",
                                                 "设备绝热后体积"};
  // quantity must be 0, 1 or 2, as it indexes the arrays unchecked.
  if (kind == Kind::Vessel) return std::string(kVessel[quantity]);
  if (kind == Kind::Pipe) return std::string(kPipe[quantity]);
  // A valve's quantity 1 gives 阀门绝热层外表面积. Kind::None has an empty caption and so gets the pipe
  // wording bare.
  return std::string(KindCaption(kind)) + std::string(kPipe[quantity]);
}

}  // namespace linelist
