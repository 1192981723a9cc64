#include "linelist/rows.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>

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
    {Column::Count, "count"},
    {Column::Count, "数量(个)"},
    {Column::Angle, "angle"},
    {Column::Angle, "弯头角度(°)"},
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
    {Kind::Pipe, "pipe", "管道"},   {Kind::Vessel, "vessel", "设备"},
    {Kind::Valve, "valve", "阀门"}, {Kind::Flange, "flange", "法兰"},
    {Kind::Elbow, "elbow", "弯头"},
};

// Length is not among them: a list of valves, flanges and elbows has none.
constexpr Column kRequired[] = {Column::Kind, Column::Diameter, Column::Thickness};

// text is name (in lower case) but for the case of its ASCII letters.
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

// Which free column a header names by its name or caption; -1 for none.
int FreeColumnIndex(std::string_view header) {
  for (std::size_t i = 0; i < std::size(kFreeColumns); ++i) {
    if (HeaderNames(header, kFreeColumns[i]) || HeaderNames(header, kFreeCaptions[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A field that cannot be read, and in which column.
struct FieldError {
  std::string_view column;
  std::string message;
};

// An input of a step, for telling which column an arithmetic fault comes from.
struct Input {
  Column column;
  const Number* value;  // an address: an extended number is slow to copy
};

// The input column at fault when a step over- or underflows: the input of the
// greatest magnitude, the first of equals.
std::string_view Blamed(std::initializer_list<Input> inputs) {
  const Input* blamed = inputs.begin();
  for (const Input& input : inputs) {
    if (std::fabs(*input.value) > std::fabs(*blamed->value)) blamed = &input;
  }
  return ColumnName(blamed->column);
}

// Runs a step whose arithmetic errors belong to one of its inputs.
template <typename Step>
auto In(std::initializer_list<Input> inputs, Step step) {
  try {
    return step();
  } catch (const quantities::Error& e) {
    throw FieldError{Blamed(inputs), e.message()};
  }
}

class Line {
 public:
  Line(const Layout& layout, std::span<const std::string_view> fields, char separator,
       QuantityTexts texts)
      : layout_(layout), fields_(fields), separator_(separator), texts_(texts) {}

  std::string_view Text(Column column) const {
    const int i = layout_[column];
    return i >= 0 && static_cast<std::size_t>(i) < fields_.size() ? fields_[i] : std::string_view();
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
      throw FieldError{ColumnName(column), e.message()};
    }
  }

  char separator() const { return separator_; }
  QuantityTexts texts() const { return texts_; }

 private:
  const Layout& layout_;
  std::span<const std::string_view> fields_;
  char separator_;
  QuantityTexts texts_;
};

// The three results as the page shows them, exactly and, unless left to the
// caller, as text.
void ShowQuantities(const Number& S1, const Number& S2, const Number& V, const Number& T,
                    const quantities::NozzleTotals* nozzles, const Line& line, Results& out) {
  const char separator = line.separator();
  if (line.texts() == QuantityTexts::Left) {
    out.hundredths = quantities::PageHundredths(S1, S2, V, T, nozzles, separator);
    return;
  }
  std::string* texts[] = {&out.anticorrosionArea, &out.insulationSurface, &out.insulationVolume};
  quantities::ShowPageResults(
      S1, S2, V, T, nozzles, separator,
      [&](quantities::PageResult which, const quantities::ShownResult& shown) {
        const auto i = static_cast<std::size_t>(which);
        out.hundredths[i] = shown.hundredths;
        *texts[i] = shown.text;
      });
}

void ComputePipe(const Line& line, Results& out, Used* used) {
  const quantities::Edition edition = out.rule.edition;
  const Number diameter = line.Required(Column::Diameter);
  const Number L = line.Required(Column::Length);
  const Number T = line.Required(Column::Thickness);
  Number D = diameter;
  Number d2 = 0, gap = 0;
  if (!line.Text(Column::TracingDiameter).empty()) {
    d2 = line.Required(Column::TracingDiameter);
    gap = line.Optional(Column::TracingGap);
    const std::string_view arrangement = Trimmed(line.Text(Column::Tracing));
    const bool wide = IsNamed(arrangement, "wide");
    if (!arrangement.empty() && !wide && !IsNamed(arrangement, "single")) {
      throw FieldError{ColumnName(Column::Tracing),
                       "'" + std::string(line.Text(Column::Tracing)) + "' is not single or wide"};
    }
    const auto chosen = wide ? quantities::Arrangement::Wide : quantities::Arrangement::Single;
    // The dialog writes the widened diameter into the pipe's field, and the
    // pipe is calculated from that text.
    In({{Column::Diameter, &diameter}, {Column::TracingDiameter, &d2}, {Column::TracingGap, &gap}},
       [&] {
         out.equivalentDiameter = quantities::FormatNumber(
             quantities::TracedPipeDiameter(diameter, d2, gap, chosen), line.separator());
         D = quantities::ParseNumber(out.equivalentDiameter, line.separator());
       });
    if (used != nullptr) {
      used->traced = true;
      used->typedD = diameter;
      used->tracingDiameter = d2;
      used->tracingGap = gap;
      used->arrangement = chosen;
    }
  }
  if (used != nullptr) {
    used->D = D;
    used->L = L;
    used->T = T;
  }
  In({{Column::Diameter, &diameter},
      {Column::Length, &L},
      {Column::Thickness, &T},
      {Column::TracingDiameter, &d2},
      {Column::TracingGap, &gap}},
     [&] {
       Number S1, S2, V;
       quantities::PipeQuantities(D, L, T, edition, S1, S2, V);
       ShowQuantities(S1, S2, V, T, nullptr, line, out);
     });
}

// Adds each "DxH" item as the nozzle dialog's Add would, from totals of "0".
// Returns the greatest dimension given.
Number AddNozzles(const Line& line, Number T, Results& out, Used* used) {
  const char separator = line.separator();
  std::int64_t area = 0, volume = 0;  // thousandths, shown once all are added
  std::string_view items = line.Text(Column::Nozzles);
  Number greatest = 0;
  while (!items.empty()) {
    const std::size_t end = items.find(';');
    const std::string_view item = items.substr(0, end);
    items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
    if (Trimmed(item).empty()) continue;
    const std::size_t x = item.find_first_of("xX");
    if (x == std::string_view::npos || item.find_first_of("xX", x + 1) != std::string_view::npos) {
      throw FieldError{ColumnName(Column::Nozzles),
                       "'" + std::string(item) + "' is not an item like 500x200"};
    }
    const Number d = line.Parse(Column::Nozzles, Trimmed(item.substr(0, x)));
    const Number h = line.Parse(Column::Nozzles, Trimmed(item.substr(x + 1)));
    greatest = std::fmax(greatest, std::fmax(std::fabs(d), std::fabs(h)));
    In({{Column::Nozzles, &greatest}, {Column::Thickness, &T}}, [&] {
      Number S, V;
      quantities::NozzleAddition(d, h, T, out.rule.edition, S, V);
      area =
          quantities::AdvanceThousandths(area, quantities::FormatNumber(S, separator), separator);
      volume =
          quantities::AdvanceThousandths(volume, quantities::FormatNumber(V, separator), separator);
      if (used != nullptr) {
        used->nozzles.push_back({d, h, S, V, quantities::FormatThousandths(area, separator),
                                 quantities::FormatThousandths(volume, separator)});
      }
    });
  }
  out.nozzleArea = quantities::FormatThousandths(area, separator);
  out.nozzleVolume = quantities::FormatThousandths(volume, separator);
  return greatest;
}

void ComputeVessel(const Line& line, Results& out, Used* used) {
  const Number D = line.Required(Column::Diameter);
  const Number L = line.Required(Column::Length);
  const Number T = line.Required(Column::Thickness);
  const Number N = line.Optional(Column::Heads);
  const Rule rule = out.rule;
  if (used != nullptr) {
    used->D = D;
    used->L = L;
    used->T = T;
    used->N = N;
  }
  const Number nozzle = AddNozzles(line, T, out, used);
  In({{Column::Diameter, &D},
      {Column::Length, &L},
      {Column::Thickness, &T},
      {Column::Heads, &N},
      {Column::HeadFactor, &rule.headFactor},
      {Column::Nozzles, &nozzle}},
     [&] {
       Number S1, S2, V;
       quantities::VesselQuantities(D, L, T, N, rule.edition, rule.headFactor, S1, S2, V);
       const quantities::NozzleTotals nozzles{out.nozzleArea, out.nozzleVolume};
       ShowQuantities(S1, S2, V, T, &nozzles, line, out);
     });
}

// A valve, flange or elbow: counted, not measured, so a length is an error.
void ComputeFitting(const Line& line, Results& out, Used* used) {
  const std::string_view length = line.Text(Column::Length);
  if (!length.empty()) {
    throw FieldError{ColumnName(Column::Length), "'" + std::string(length) + "' given, but a " +
                                                     std::string(KindName(out.kind)) +
                                                     " has no length"};
  }
  const Number D = line.Required(Column::Diameter);
  const Number T = line.Required(Column::Thickness);
  const Number N = line.Optional(Column::Count);
  quantities::Fitting fitting =
      out.kind == Kind::Valve ? quantities::Fitting::Valve : quantities::Fitting::Flange;
  if (out.kind == Kind::Elbow) {
    // The norm gives these two bends only.
    const Number angle = line.Optional(Column::Angle);
    if (angle != 90 && angle != 45) {
      throw FieldError{ColumnName(Column::Angle),
                       "'" + std::string(line.Text(Column::Angle)) + "' is not 90 or 45"};
    }
    fitting = angle == 90 ? quantities::Fitting::Elbow90 : quantities::Fitting::Elbow45;
  }
  if (used != nullptr) {
    used->D = D;
    used->T = T;
    used->N = N;
    used->fitting = fitting;
  }
  In({{Column::Diameter, &D}, {Column::Thickness, &T}, {Column::Count, &N}}, [&] {
    Number S1, S2, V;
    quantities::FittingQuantities(fitting, D, T, N, out.rule.edition, S1, S2, V);
    ShowQuantities(S1, S2, V, T, nullptr, line, out);
  });
}

// The line's own edition and head factor, or the defaults where it has none.
Rule RuleOf(const Line& line, Kind kind, const Rule& defaults) {
  Rule rule = defaults;
  const std::string_view factor =
      kind == Kind::Vessel ? line.Text(Column::HeadFactor) : std::string_view();
  const std::string_view edition = line.Text(Column::Edition);
  if (edition.empty() && factor.empty()) return rule;  // most lines
  if (auto fault = ReadRule(edition, factor, line.separator(), rule)) {
    throw FieldError{ColumnName(fault->column), std::move(fault->message)};
  }
  return rule;
}

// "pipe, vessel, …, 管道, 设备 or …": every name the kind column accepts.
std::string KindNames() {
  std::string out;
  const std::size_t count = std::size(kKinds) * 2;
  for (std::size_t i = 0; i < count; ++i) {
    const KindNaming& k = kKinds[i % std::size(kKinds)];
    out += i == 0 ? "" : i + 1 == count ? " or " : ", ";
    out += i < std::size(kKinds) ? k.name : k.caption;
  }
  return out;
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

bool KindUses(Kind kind, Column column) {
  const bool fitting = kind == Kind::Valve || kind == Kind::Flange || kind == Kind::Elbow;
  switch (column) {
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
      return fitting;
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

std::string_view EditionName(quantities::Edition edition) {
  return edition == quantities::Edition::E2000 ? "2000" : "2015";
}

std::optional<RuleFault> ReadRule(std::string_view edition, std::string_view headFactor,
                                  char decimalSeparator, Rule& rule) {
  Rule read = rule;
  const std::string_view trimmed = Trimmed(edition);
  if (trimmed == "2000") {
    read.edition = quantities::Edition::E2000;
  } else if (trimmed == "2015") {
    read.edition = quantities::Edition::E2015;
  } else if (!trimmed.empty()) {
    return RuleFault{Column::Edition, "'" + std::string(edition) + "' is not 2000 or 2015"};
  }
  if (!headFactor.empty()) {
    try {
      read.headFactor = quantities::ParseNumber(headFactor, decimalSeparator);
    } catch (const quantities::Error& e) {
      return RuleFault{Column::HeadFactor, e.message()};
    }
    if (!(read.headFactor > 0)) {
      return RuleFault{Column::HeadFactor,
                       "'" + std::string(headFactor) + "' is not a positive number"};
    }
  }
  rule = read;
  return std::nullopt;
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
      throw std::runtime_error("the header names the " + std::string(ColumnName(*column)) +
                               " column twice");
    }
    slot = static_cast<int>(i);
  }
  for (Column required : kRequired) {
    if (layout[required] < 0) {
      // A list saved with semicolons or tabs reads as one column.
      const bool oneField = header.size() == 1 && header[0].find_first_of(";\t") != header[0].npos;
      throw std::runtime_error("the header has no " + std::string(ColumnName(required)) +
                               " column" +
                               (oneField ? " (its columns are not separated by commas)" : ""));
    }
  }
  return layout;
}

Layout LayoutOf(std::span<const std::string> header) {
  const std::vector<std::string_view> views(header.begin(), header.end());
  return LayoutOf(views);
}

Results Compute(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                Used* used, const Rule& defaults) {
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  return Compute(layout, views, decimalSeparator, used, defaults);
}

Results Compute(const Layout& layout, std::span<const std::string_view> fields,
                char decimalSeparator, Used* used, const Rule& defaults, QuantityTexts texts) {
  Results out;
  bool blank = true;
  for (const std::string_view f : fields) blank = blank && f.empty();
  if (blank) return out;

  const Line line(layout, fields, decimalSeparator, texts);
  try {
    out.kind = KindNamed(line.Text(Column::Kind));
    if (out.kind != Kind::None) out.rule = RuleOf(line, out.kind, defaults);
    if (out.kind == Kind::Pipe) {
      ComputePipe(line, out, used);
    } else if (out.kind == Kind::Vessel) {
      ComputeVessel(line, out, used);
    } else if (out.kind != Kind::None) {
      ComputeFitting(line, out, used);
    } else if (Trimmed(line.Text(Column::Kind)).empty()) {
      throw FieldError{ColumnName(Column::Kind), "empty"};
    } else {
      throw FieldError{ColumnName(Column::Kind),
                       "'" + std::string(line.Text(Column::Kind)) + "' is not " + KindNames()};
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

void Totals::Add(const Results& results) {
  if (!results.error.empty() || results.kind == Kind::None) return;
  // Shown values are whole hundredths: summed as integers, they add up exactly.
  for (std::size_t i = 0; i < 3; ++i) hundredths_[i] += results.hundredths[i];
  ++lines_;
}

TotalsRow Totals::Shown(char decimalSeparator) const {
  return ShowTotals(hundredths_, decimalSeparator);
}

TotalsRow ShowTotals(const std::array<__int128, 3>& hundredths, char decimalSeparator) {
  TotalsRow row;
  for (std::size_t i = 0; i < 3; ++i) {
    const __int128 h = hundredths[i];
    const __int128 limit = static_cast<__int128>(1) << 63;
    if (h >= -limit && h < limit) {
      row.shown[i] = quantities::FormatHundredths(static_cast<std::int64_t>(h), decimalSeparator);
    } else if (row.error.empty()) {
      row.errorColumn = kResultColumns[3 + i];
      row.error = "the total is beyond the range a result can show";
    }
  }
  return row;
}

}  // namespace linelist
