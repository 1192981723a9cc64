#include "linelist/rows.h"

#include <stdexcept>

#include "quantities/number_layout.h"
#include "quantities/quantities.h"
#include "quantities/shown.h"

namespace linelist {

using quantities::Number;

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
};

constexpr KindNaming kKinds[] = {
    {Kind::Pipe, "pipe", "管道"},
    {Kind::Vessel, "vessel", "设备"},
};

constexpr Column kRequired[] = {Column::Kind, Column::Diameter, Column::Length, Column::Thickness};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A field that cannot be read, and in which column.
struct FieldError {
  std::string_view column;
  std::string message;
};

class Line {
 public:
  Line(const Layout& layout, std::span<const std::string> fields, char separator)
      : layout_(layout), fields_(fields), separator_(separator) {}

  std::string_view Text(Column column) const {
    const int i = layout_[column];
    return i >= 0 && static_cast<std::size_t>(i) < fields_.size() ? std::string_view(fields_[i])
                                                                  : std::string_view();
  }

  Number Required(Column column) const {
    if (Text(column).empty()) throw FieldError{ColumnName(column), "empty"};
    return Parse(column, Text(column));
  }

  // An empty field takes its column's default.
  Number Optional(Column column) const {
    const std::string_view text = Text(column);
    return Parse(column, text.empty() ? DefaultText(column) : text);
  }

  Number Parse(Column column, std::string_view text) const {
    try {
      return quantities::ParseNumber(text, separator_);
    } catch (const quantities::Error& e) {
      throw FieldError{ColumnName(column), e.what()};
    }
  }

  char separator() const { return separator_; }

 private:
  const Layout& layout_;
  std::span<const std::string> fields_;
  char separator_;
};

// Runs a step whose arithmetic errors belong to the given column.
template <typename Step>
auto In(std::string_view column, Step step) {
  try {
    return step();
  } catch (const quantities::Error& e) {
    throw FieldError{column, e.what()};
  }
}

constexpr std::string_view kAreaColumn = "anticorrosion_area_m2";
constexpr std::string_view kSurfaceColumn = "insulation_surface_m2";
constexpr std::string_view kVolumeColumn = "insulation_volume_m3";

// The three results as the page shows them: hundredths, and no insulated
// surface without insulation. An overflow left in a sum is raised here.
void ShowQuantities(Number S1, Number S2, Number V, Number T, char separator, Results& out) {
  out.anticorrosionArea =
      In(kAreaColumn, [&] { return quantities::ShownHundredths(S1, separator); });
  out.insulationSurface =
      In(kSurfaceColumn, [&] { return quantities::ShownHundredths(S2, separator); });
  out.insulationVolume =
      In(kVolumeColumn, [&] { return quantities::ShownHundredths(V, separator); });
  if (quantities::NoInsulation(T)) out.insulationSurface = quantities::FormatNumber(0, separator);
}

void ComputePipe(const Line& line, Results& out, Used& used) {
  Number D = line.Required(Column::Diameter);
  const Number L = line.Required(Column::Length);
  const Number T = line.Required(Column::Thickness);
  if (!line.Text(Column::TracingDiameter).empty()) {
    const Number d2 = line.Required(Column::TracingDiameter);
    const Number gap = line.Optional(Column::TracingGap);
    const std::string arrangement = Lower(Trimmed(line.Text(Column::Tracing)));
    if (arrangement != "" && arrangement != "single" && arrangement != "wide") {
      throw FieldError{ColumnName(Column::Tracing),
                       "'" + std::string(line.Text(Column::Tracing)) + "' is not single or wide"};
    }
    const auto chosen =
        arrangement == "wide" ? quantities::Arrangement::Wide : quantities::Arrangement::Single;
    // The dialog writes the widened diameter into the pipe's field, and the
    // pipe is calculated from that text.
    out.equivalentDiameter = In("equivalent_diameter", [&] {
      return quantities::FormatNumber(quantities::TracedPipeDiameter(D, d2, gap, chosen),
                                      line.separator());
    });
    used.traced = true;
    used.typedD = D;
    used.tracingDiameter = d2;
    used.tracingGap = gap;
    used.arrangement = chosen;
    D = quantities::ParseNumber(out.equivalentDiameter, line.separator());
  }
  used.D = D;
  used.L = L;
  used.T = T;
  Number S1, S2, V;
  In(kAreaColumn, [&] { quantities::PipeQuantities(D, L, T, S1, S2, V); });
  ShowQuantities(S1, S2, V, T, line.separator(), out);
}

// Adds each "DxH" item as the nozzle dialog's Add would, from totals of "0".
void AddNozzles(const Line& line, Number T, Results& out, Used& used, bool keepNozzles) {
  const char separator = line.separator();
  out.nozzleArea = quantities::FormatNumber(0, separator);
  out.nozzleVolume = quantities::FormatNumber(0, separator);
  std::string_view items = line.Text(Column::Nozzles);
  const std::string_view column = ColumnName(Column::Nozzles);
  while (!items.empty()) {
    const std::size_t end = items.find(';');
    const std::string_view item = items.substr(0, end);
    items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
    if (Trimmed(item).empty()) continue;
    const std::size_t x = item.find_first_of("xX");
    if (x == std::string_view::npos || item.find_first_of("xX", x + 1) != std::string_view::npos) {
      throw FieldError{column, "'" + std::string(item) + "' is not an item like 500x200"};
    }
    const Number d = line.Parse(Column::Nozzles, Trimmed(item.substr(0, x)));
    const Number h = line.Parse(Column::Nozzles, Trimmed(item.substr(x + 1)));
    In(column, [&] {
      Number S, V;
      quantities::NozzleAddition(d, h, T, S, V);
      out.nozzleArea = quantities::AdvanceTotal(out.nozzleArea,
                                                quantities::FormatNumber(S, separator), separator);
      out.nozzleVolume = quantities::AdvanceTotal(
          out.nozzleVolume, quantities::FormatNumber(V, separator), separator);
      if (keepNozzles) used.nozzles.push_back({d, h, S, V, out.nozzleArea, out.nozzleVolume});
    });
  }
}

void ComputeVessel(const Line& line, Results& out, Used& used, bool keepNozzles) {
  const char separator = line.separator();
  const Number D = line.Required(Column::Diameter);
  const Number L = line.Required(Column::Length);
  const Number T = line.Required(Column::Thickness);
  const Number N = line.Optional(Column::Heads);
  used.D = D;
  used.L = L;
  used.T = T;
  used.N = N;
  AddNozzles(line, T, out, used, keepNozzles);
  Number S1, S2, V;
  In(kAreaColumn, [&] { quantities::VesselQuantities(D, L, T, N, S1, S2, V); });
  // The nozzle totals join the insulated results, as the vessel page adds its boxes.
  ShowQuantities(S1, quantities::ParseNumber(out.nozzleArea, separator) + S2,
                 quantities::ParseNumber(out.nozzleVolume, separator) + V, T, separator, out);
}

}  // namespace

std::span<const KindNaming> Kinds() {
  return kKinds;
}

std::string_view KindName(Kind kind) {
  for (const KindNaming& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return {};
}

std::string_view DefaultText(Column column) {
  switch (column) {
    case Column::Heads:
      return "1";
    case Column::TracingGap:
      return "15";
    case Column::Tracing:
      return "single";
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

std::optional<Column> ColumnNamed(std::string_view header) {
  const std::string wanted = Lower(Trimmed(header));
  for (const Naming& n : kNames) {
    if (n.name == wanted) return n.column;
  }
  return std::nullopt;
}

Layout LayoutOf(std::span<const std::string> header) {
  Layout layout;
  layout.index.fill(-1);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::optional<Column> column = ColumnNamed(header[i]);
    if (!column) continue;
    int& slot = layout.index[static_cast<std::size_t>(*column)];
    if (slot >= 0) {
      throw std::runtime_error("the header names the " + std::string(ColumnName(*column)) +
                               " column twice");
    }
    slot = static_cast<int>(i);
  }
  for (Column required : kRequired) {
    if (layout[required] < 0) {
      throw std::runtime_error("the header has no " + std::string(ColumnName(required)) +
                               " column");
    }
  }
  return layout;
}

Results Compute(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                Used* used) {
  Results out;
  Used ignored;  // the plain numbers cost nothing; the nozzle list is kept only on request
  Used& record = used != nullptr ? *used : ignored;
  bool blank = true;
  for (const std::string& f : fields) blank = blank && f.empty();
  if (blank) return out;

  const Line line(layout, fields, decimalSeparator);
  try {
    const std::string kind = Lower(Trimmed(line.Text(Column::Kind)));
    for (const KindNaming& k : kKinds) {
      if (kind == k.name || kind == k.caption) out.kind = k.kind;
    }
    if (out.kind == Kind::Pipe) {
      ComputePipe(line, out, record);
    } else if (out.kind == Kind::Vessel) {
      ComputeVessel(line, out, record, used != nullptr);
    } else if (kind.empty()) {
      throw FieldError{ColumnName(Column::Kind), "empty"};
    } else {
      throw FieldError{ColumnName(Column::Kind), "'" + std::string(line.Text(Column::Kind)) +
                                                     "' is not pipe, vessel, 管道 or 设备"};
    }
  } catch (FieldError& e) {
    const Kind kind = out.kind;
    out = Results{};
    out.kind = kind;
    out.errorColumn = e.column;
    out.error = std::move(e.message);
  }
  return out;
}

void Totals::Add(const Results& results, char decimalSeparator) {
  if (!results.error.empty() || results.kind == Kind::None) return;
  const std::string* shown[] = {&results.anticorrosionArea, &results.insulationSurface,
                                &results.insulationVolume};
  for (std::size_t i = 0; i < 3; ++i) {
    // Shown values are whole hundredths: summed as integers, they add up exactly.
    hundredths_[i] +=
        quantities::ScaledInteger(quantities::ParseNumber(*shown[i], decimalSeparator), 100);
  }
  ++lines_;
}

std::array<std::string, 3> Totals::Shown(char decimalSeparator) const {
  std::array<std::string, 3> out;
  for (std::size_t i = 0; i < 3; ++i) {
    const __int128 h = hundredths_[i];
    const __int128 limit = static_cast<__int128>(1) << 63;
    out[i] = h >= -limit && h < limit
                 ? quantities::FormatScaled(static_cast<std::int64_t>(h), 100, decimalSeparator)
                 : quantities::FormatNumber(static_cast<Number>(h) / 100, decimalSeparator);
  }
  return out;
}

}  // namespace linelist
