#include "linelist/columns.h"

#include <iterator>
#include <stdexcept>
#include <vector>

#include "linelist/fault.h"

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
};

// The take-off sheet's captions, shorter where one column serves both pages.
// A header may name its column by them too, so a block copied with the
// sheet's captions pastes back. Columns without one show their window caption.
constexpr Naming kSheetCaptions[] = {
    {Column::Kind, "类型"},
    {Column::Diameter, "直径(mm)"},
    {Column::Length, "长度(m/mm)"},
    {Column::Thickness, "绝热层厚度(mm)"},
    {Column::Heads, "封头数量(个)"},
    {Column::TracingDiameter, "伴热管直径(mm)"},
    {Column::TracingGap, "伴热管间隙(mm)"},
    {Column::Tracing, "伴热方式"},
    {Column::Nozzles, "人孔、管口"},
};

// The free columns the sheet starts a list with, and their captions.
constexpr std::string_view kFreeColumns[] = {"line", "notes"};
constexpr std::string_view kFreeCaptions[] = {"管线号/位号", "备注"};

constexpr KindNaming kKinds[] = {
    {Kind::Pipe, "pipe", "管道"},         {Kind::Vessel, "vessel", "设备"},
    {Kind::Valve, "valve", "阀门"},       {Kind::Flange, "flange", "法兰"},
    {Kind::Elbow, "elbow", "弯头"},       {Kind::Dome, "dome", "拱顶"},
    {Kind::Turnup, "turnup", "法兰翻边"},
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

bool IsNamed(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != name[i]) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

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

bool KindUses(Kind kind, Column column) {
  const bool fitting = kind == Kind::Valve || kind == Kind::Flange || kind == Kind::Elbow;
  switch (column) {
    case Column::Diameter:
      return kind != Kind::None && kind != Kind::Dome;
    case Column::Thickness:
      return kind != Kind::None && kind != Kind::Turnup;
    case Column::Length:
      return kind == Kind::Pipe || kind == Kind::Vessel;
    case Column::Heads:
    case Column::HeadFactor:
    case Column::Nozzles:
      return kind == Kind::Vessel;
    case Column::TracingDiameter:
    case Column::TracingGap:
    case Column::Tracing:
      return kind == Kind::Pipe;
    case Column::Count:
      return fitting || kind == Kind::Dome || kind == Kind::Turnup;
    case Column::DomeRadius:
    case Column::DomeRise:
      return kind == Kind::Dome;
    case Column::TurnupWidth:
      return kind == Kind::Turnup;
    case Column::Angle:
      return kind == Kind::Elbow;
    default:
      return kind != Kind::None;
  }
}

std::string_view ColumnCaption(Column column) {
  for (const Naming& n : kNames) {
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
  for (const Naming& n : kNames) {
    if (n.column == column) return n.name;
  }
  return "?";
}

bool HeaderNames(std::string_view header, std::string_view name) {
  return !name.empty() && IsNamed(Trimmed(header), name);
}

std::optional<Column> ColumnNamed(std::string_view header) {
  for (std::span<const Naming> names : {std::span<const Naming>(kNames), {kSheetCaptions}}) {
    for (const Naming& n : names) {
      if (HeaderNames(header, n.name)) return n.column;
    }
  }
  return std::nullopt;
}

std::string SheetCaption(std::string_view header) {
  if (const std::optional<Column> column = ColumnNamed(header)) {
    for (const Naming& n : kSheetCaptions) {
      if (n.column == *column) return std::string(n.name);
    }
    return std::string(ColumnCaption(*column));
  }
  const int free = FreeColumnIndex(header);
  return free >= 0 ? std::string(kFreeCaptions[free]) : std::string(header);
}

std::span<const std::string_view> SheetFreeColumns() {
  return kFreeColumns;
}

std::optional<std::string_view> FreeColumnNamed(std::string_view header) {
  const int free = FreeColumnIndex(header);
  return free >= 0 ? std::optional(kFreeColumns[free]) : std::nullopt;
}

Layout LayoutOf(std::span<const std::string_view> header) {
  Layout layout;
  layout.index.fill(-1);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::optional<Column> column = ColumnNamed(header[i]);
    if (!column) continue;
    int& slot = layout.index[static_cast<std::size_t>(*column)];
    if (slot >= 0) {
      throw FaultError(Fault{Reason::RepeatedColumn, std::string(ColumnName(*column))});
    }
    slot = static_cast<int>(i);
  }
  for (Column required : kRequired) {
    if (layout[required] < 0) {
      // A list saved with semicolons or tabs reads as one column.
      const bool oneField = header.size() == 1 && header[0].find_first_of(";\t") != header[0].npos;
      Fault fault{Reason::MissingColumn, std::string(ColumnName(required))};
      fault.count = oneField ? 1 : 0;
      throw FaultError(std::move(fault));
    }
  }
  return layout;
}

Layout LayoutOf(std::span<const std::string> header) {
  const std::vector<std::string_view> views(header.begin(), header.end());
  return LayoutOf(views);
}

}  // namespace linelist
