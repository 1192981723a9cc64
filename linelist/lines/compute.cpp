#include "linelist/lines/compute.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "linelist/words/numbers.h"
#include "linelist/words/work.h"
#include "quantities/quantities.h"
#include "quantities/shown.h"

namespace linelist {

using quantities::Number;

namespace {

// An arithmetic step that failed, and the input column it is blamed on. A
// field that cannot be read is kept by its line instead (Line::Fail).
struct FieldError {
  Fault fault;
};

Fault Refusal(Reason reason, Column column, std::string_view text = {}, Kind kind = Kind::None) {
  Fault fault;
  fault.reason = reason;
  fault.column = ColumnName(column);
  fault.text = text;
  fault.kind = kind;
  return fault;
}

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
    throw FieldError{FaultOf(e, std::string(Blamed(inputs)))};
  }
}

// The bounds a line's sizes and counts keep, and the one place their reasons
// are worded.
enum class Least { AboveZero, Zero, WholeFromZero };

Reason BelowLeast(Least least) {
  constexpr Reason kReasons[] = {Reason::NotPositive, Reason::NotZeroOrMore,
                                 Reason::NotWholeZeroOrMore};
  return kReasons[static_cast<int>(least)];
}

bool Keeps(Number value, Least least) {
  switch (least) {
    case Least::AboveZero:
      return value > 0;
    case Least::Zero:
      return value >= 0;
    case Least::WholeFromZero:
      return value >= 0 && value == std::floor(value);
  }
  return false;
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

  // A line's first fault, kept rather than thrown: unwinding cost some
  // 40,000 instructions for each line that fails. The reads after it give 0
  // and keep their own faults to themselves, as the line would have stopped
  // at the first; a step checks Failed() before it computes from them.
  void Fail(Fault fault) const {
    if (!fault_) fault_ = std::move(fault);
  }
  void Refuse(Reason reason, Column column, std::string_view text = {},
              Kind kind = Kind::None) const {
    if (!fault_) fault_ = Refusal(reason, column, text, kind);
  }
  bool Failed() const { return fault_.has_value(); }
  std::optional<Fault>& KeptFault() const { return fault_; }

  // value where it keeps least; else the line fails at text in column. The
  // check inline, so that the value stays in a register.
  Number Bounded(Column column, std::string_view text, Number value, Least least) const {
    if (!Keeps(value, least)) Unbounded(column, text, least);
    return value;
  }
  [[gnu::noinline, gnu::cold]] void Unbounded(Column column, std::string_view text,
                                              Least least) const {
    if (!fault_)
      fault_ = Fault{BelowLeast(least), std::string(ColumnName(column)), std::string(text)};
  }

  Number Required(Column column) const {
    const std::string_view text = Text(column);
    if (text.empty()) {
      Refuse(Reason::Empty, column);
      return 0;
    }
    return Parse(column, text);
  }

  // A required value that must be above zero: a size no real item has 0 of.
  Number Positive(Column column) const {
    return AtLeast(column, Required(column), Least::AboveZero);
  }

  // A required length or thickness: none is below zero.
  Number Size(Column column) const { return AtLeast(column, Required(column), Least::Zero); }

  // A number of heads or items, its column's default when empty: whole and
  // not below zero, as nobody fits half a valve.
  Number Count(Column column) const {
    return AtLeast(column, Optional(column), Least::WholeFromZero);
  }

  Number AtLeast(Column column, Number value, Least least) const {
    return Bounded(column, Text(column), value, least);
  }

  // An empty field takes its column's default.
  Number Optional(Column column) const {
    const std::string_view text = Text(column);
    return Parse(column, text.empty() ? DefaultText(column) : text);
  }

  Number Parse(Column column, std::string_view text) const {
    std::string buffer;
    return ParseHalfWidth(column, HalfWidth(text, buffer));
  }

  // Parse of a text already made half-width.
  Number ParseHalfWidth(Column column, std::string_view text) const {
    Number value;  // written when read
    if (quantities::ReadNumber(text, separator_, value)) return value;
    // Worded as ParseNumber's error, without its throw.
    if (!fault_) {
      const quantities::Error e(quantities::Error::Kind::NotANumber, std::string(text));
      fault_ = FaultOf(e, std::string(ColumnName(column)));
    }
    return 0;
  }

  // A diameter in mm: as typed, at least least, or the outer diameter its DN
  // size has in the list's pipe series, whose DN is then put in dn.
  Number Diameter(Column column, PipeSeries series, int& dn, Least least) const {
    return Diameter(column, Text(column), series, dn, least);
  }
  // The same for one of the diameters a field gives (text, a part of it).
  Number Diameter(Column column, std::string_view typed, PipeSeries series, int& dn,
                  Least least) const {
    std::string buffer;
    const std::string_view text = HalfWidth(typed, buffer);
    // Most sizes are typed in mm: a text that does not begin with a D is a DN
    // size only in a column of them.
    const bool dnColumn = column == Column::Diameter && layout_.nominalDiameter;
    const std::size_t first = text.find_first_not_of(' ');
    const bool named = first != std::string_view::npos && (text[first] | 0x20) == 'd';
    const std::optional<int> nominal = dnColumn || named ? NominalOf(text, dnColumn) : std::nullopt;
    if (!nominal) {
      if (typed.empty()) {
        Refuse(Reason::Empty, column);
        return 0;
      }
      return Bounded(column, typed, ParseHalfWidth(column, text), least);
    }
    const std::string_view outer = *nominal < 0 ? "" : OuterDiameterOf(*nominal, series);
    if (outer.empty()) {
      Fault fault{Reason::NotDnSize, std::string(ColumnName(column)), std::string(typed)};
      fault.other = PipeSeriesName(series);
      Fail(std::move(fault));
      return 0;
    }
    dn = *nominal;
    return quantities::ParseNumber(outer, '.');
  }

  char separator() const { return separator_; }
  QuantityTexts texts() const { return texts_; }

 private:
  const Layout& layout_;
  std::span<const std::string_view> fields_;
  char separator_;
  QuantityTexts texts_;
  mutable std::optional<Fault> fault_;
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

// Where a thickness parts into layers: at each + after the first character,
// but for the + of an exponent (1e+2). None for a thickness of one layer.
std::vector<std::string_view> LayerTexts(std::string_view thickness) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 1; i < thickness.size(); ++i) {
    if (thickness[i] != '+' || thickness[i - 1] == 'e' || thickness[i - 1] == 'E') continue;
    parts.push_back(Trimmed(thickness.substr(start, i - start)));
    start = i + 1;
  }
  if (!parts.empty()) parts.push_back(Trimmed(thickness.substr(start)));
  return parts;
}

// A pipe's layers as typed, each above zero, from the pipe outwards; none
// for one layer.
std::vector<quantities::Layer> ReadLayers(const Line& line) {
  const std::string_view thickness = line.Text(Column::Thickness);
  // No layers without a plus sign, ASCII or full-width: most lines.
  bool plus = false;
  for (const char c : thickness) plus |= c == '+' || static_cast<unsigned char>(c) >= 0xE3;
  if (!plus) return {};
  std::string buffer;
  const std::vector<std::string_view> texts = LayerTexts(Trimmed(HalfWidth(thickness, buffer)));
  std::vector<quantities::Layer> layers;
  for (const std::string_view text : texts) {
    if (text.empty()) {
      line.Refuse(Reason::Empty, Column::Thickness);
      return layers;
    }
    layers.push_back({line.Bounded(Column::Thickness, text, line.Parse(Column::Thickness, text),
                                   Least::AboveZero)});
  }
  return layers;
}

// Each layer's share of the line's results as shown, and the line's own: its
// volume the sum of the layers' shown volumes, so that the layers the
// summary places apart add up to the line.
void ShowLayers(const Number& S1, const Number& S2, std::span<const quantities::Layer> layers,
                const Line& line, Results& out) {
  const char separator = line.separator();
  std::int64_t volume = 0;
  std::array<std::int64_t, 3> h{};
  for (std::size_t i = 0; i < layers.size(); ++i) {
    h = quantities::PageHundredths(S1, S2, layers[i].V, layers[i].T, nullptr, separator);
    LayerResult& layer = out.layers.emplace_back();
    layer.diameter = quantities::FormatNumber(layers[i].D, separator);
    layer.thickness = quantities::FormatNumber(layers[i].T, separator);
    layer.hundredths = {i == 0 ? h[0] : 0, i + 1 == layers.size() ? h[1] : 0, h[2]};
    if (__builtin_add_overflow(volume, h[2], &volume)) {
      throw quantities::Error(quantities::Error::Kind::Overflow);
    }
  }
  out.hundredths = {h[0], h[1], volume};
  if (line.texts() == QuantityTexts::Left) return;
  std::string* texts[] = {&out.anticorrosionArea, &out.insulationSurface, &out.insulationVolume};
  for (std::size_t i = 0; i < 3; ++i) {
    *texts[i] = quantities::FormatHundredths(out.hundredths[i], separator);
  }
}

void ComputePipe(const Line& line, Results& out, Used* used) {
  const quantities::Edition edition = out.rule.edition;
  int dn = 0, tracingDn = 0;
  const Number diameter = line.Diameter(Column::Diameter, out.rule.series, dn, Least::AboveZero);
  const Number L = line.Size(Column::Length);
  std::vector<quantities::Layer> layers = ReadLayers(line);
  Number T = 0;
  for (const quantities::Layer& layer : layers) T = T + layer.T;
  if (layers.empty()) T = line.Size(Column::Thickness);
  if (line.Failed()) return;
  Number D = diameter;
  Number d2 = 0, gap = 0;
  Number other = -1;  // the smaller of two tracing pipes of different sizes
  if (!line.Text(Column::TracingDiameter).empty()) {
    // Two tracing pipes of different sizes, 25+32: the larger widens.
    std::string buffer;
    const std::vector<std::string_view> sizes =
        LayerTexts(Trimmed(HalfWidth(line.Text(Column::TracingDiameter), buffer)));
    if (sizes.size() > 2) {
      return line.Refuse(Reason::NotTracingPair, Column::TracingDiameter,
                         line.Text(Column::TracingDiameter));
    }
    if (sizes.empty()) {
      d2 = line.Diameter(Column::TracingDiameter, out.rule.series, tracingDn, Least::Zero);
    } else {
      int dns[2] = {0, 0};
      const Number first =
          line.Diameter(Column::TracingDiameter, sizes[0], out.rule.series, dns[0], Least::Zero);
      const Number second =
          line.Diameter(Column::TracingDiameter, sizes[1], out.rule.series, dns[1], Least::Zero);
      const bool larger = second > first;
      d2 = larger ? second : first;
      other = larger ? first : second;
      tracingDn = dns[larger ? 1 : 0];
    }
    gap = line.AtLeast(Column::TracingGap, line.Optional(Column::TracingGap), Least::Zero);
    const std::optional<quantities::Arrangement> chosen =
        TracingNamed(Trimmed(line.Text(Column::Tracing)));
    if (line.Failed()) return;
    if (!chosen)
      return line.Refuse(Reason::NotTracing, Column::Tracing, line.Text(Column::Tracing));
    // The norm gives two sizes a formula at most 90 degrees apart only.
    if (other >= 0 && *chosen == quantities::Arrangement::Wide) {
      return line.Refuse(Reason::NoWidePair, Column::Tracing, line.Text(Column::Tracing));
    }
    // The dialog writes the widened diameter into the pipe's field, and the
    // pipe is calculated from that text.
    In({{Column::Diameter, &diameter}, {Column::TracingDiameter, &d2}, {Column::TracingGap, &gap}},
       [&] {
         out.equivalentDiameter = quantities::FormatNumber(
             quantities::TracedPipeDiameter(diameter, d2, gap, *chosen), line.separator());
         D = quantities::ParseNumber(out.equivalentDiameter, line.separator());
       });
    if (used != nullptr) {
      used->tracingDn = tracingDn;
      used->traced = true;
      used->typedD = diameter;
      used->tracingDiameter = d2;
      used->otherTracingDiameter = other;
      used->tracingGap = gap;
      used->arrangement = *chosen;
    }
  }
  if (used != nullptr) {
    used->D = D;
    used->L = L;
    used->T = T;
    used->dn = dn;
  }
  In({{Column::Diameter, &diameter},
      {Column::Length, &L},
      {Column::Thickness, &T},
      {Column::TracingDiameter, &d2},
      {Column::TracingGap, &gap}},
     [&] {
       // Untraced, D is the diameter itself.
       Number S1, S2, V;
       if (layers.empty()) {
         quantities::TracedPipeQuantities(diameter, D, L, T, edition, S1, S2, V);
         ShowQuantities(S1, S2, V, T, nullptr, line, out);
         return;
       }
       quantities::LayeredPipeQuantities(diameter, D, L, layers, edition, out.rule.layers, S1, S2);
       ShowLayers(S1, S2, layers, line, out);
     });
  if (used != nullptr) used->layers = std::move(layers);
  if (line.Text(Column::Joints).empty()) return;
  // Patched on the pipe itself, whatever its insulation is laid on.
  const Number N = line.Count(Column::Joints);
  if (line.Failed()) return;
  In({{Column::Diameter, &diameter}, {Column::Joints, &N}}, [&] {
    const Number area = quantities::JointArea(diameter, N);
    const Number none = 0, one = 1;
    out.jointHundredths =
        quantities::PageHundredths(area, none, none, one, nullptr, line.separator())[0];
    out.jointArea = quantities::FormatHundredths(out.jointHundredths, line.separator());
  });
  if (used != nullptr) used->joints = N;
}

// Where an item's "times" sign is and how many bytes it takes: drawings
// write 500×200, a keyboard gives x, X or *.
std::pair<std::size_t, std::size_t> NozzleTimes(std::string_view item) {
  const std::size_t ascii = item.find_first_of("xX*");
  const std::size_t sign = item.find("×");
  if (sign < ascii) return {sign, std::string_view("×").size()};
  return {ascii, 1};
}

// Adds each "DxH" item as the nozzle dialog's Add would, from totals of "0".
// Returns the greatest dimension given.
Number AddNozzles(const Line& line, Number T, Results& out, Used* used) {
  const char separator = line.separator();
  std::int64_t area = 0, volume = 0;  // thousandths, shown once all are added
  std::string buffer;
  std::string_view items = HalfWidth(line.Text(Column::Nozzles), buffer);
  Number greatest = 0;
  while (!items.empty()) {
    const std::size_t end = items.find(';');
    const std::string_view item = items.substr(0, end);
    items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
    if (Trimmed(item).empty()) continue;
    const auto [x, width] = NozzleTimes(item);
    if (x == std::string_view::npos ||
        NozzleTimes(item.substr(x + width)).first != std::string_view::npos) {
      line.Refuse(Reason::NotNozzleItem, Column::Nozzles, item);
      return greatest;
    }
    // A nozzle's diameter and length are sizes like any other.
    const std::string_view dText = Trimmed(item.substr(0, x));
    const std::string_view hText = Trimmed(item.substr(x + width));
    const Number d =
        line.Bounded(Column::Nozzles, dText, line.Parse(Column::Nozzles, dText), Least::Zero);
    const Number h =
        line.Bounded(Column::Nozzles, hText, line.Parse(Column::Nozzles, hText), Least::Zero);
    if (line.Failed()) return greatest;
    greatest = std::fmax(greatest, std::fmax(std::fabs(d), std::fabs(h)));
    In({{Column::Nozzles, &greatest}, {Column::Thickness, &T}}, [&] {
      Number S, V;
      quantities::NozzleAddition(d, h, T, out.rule.edition, S, V);
      // The dialog adds the texts it shows for the item: their values, read
      // without making the texts.
      area = quantities::AdvanceThousandths(area, quantities::ShownValue(S));
      volume = quantities::AdvanceThousandths(volume, quantities::ShownValue(V));
      if (used != nullptr) {
        used->nozzles.push_back({d, h, S, V, area, volume});
      }
    });
  }
  out.nozzleArea = quantities::FormatThousandths(area, separator);
  out.nozzleVolume = quantities::FormatThousandths(volume, separator);
  return greatest;
}

void ComputeVessel(const Line& line, Results& out, Used* used) {
  int dn = 0;
  const Number D = line.Diameter(Column::Diameter, out.rule.series, dn, Least::AboveZero);
  const Number L = line.Size(Column::Length);
  const Number T = line.Size(Column::Thickness);
  const Number N = line.Count(Column::Heads);
  if (line.Failed()) return;
  const Rule rule = out.rule;
  if (used != nullptr) {
    used->D = D;
    used->L = L;
    used->T = T;
    used->N = N;
    used->dn = dn;
  }
  const Number nozzle = AddNozzles(line, T, out, used);
  if (line.Failed()) return;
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

// An entry in a column the line's kind does not read: a line of another kind
// typed as this one by mistake.
void RefuseEntry(const Line& line, Column column, Kind kind) {
  const std::string_view text = line.Text(column);
  if (!text.empty()) line.Refuse(Reason::NotOfKind, column, text, kind);
}

// A valve, flange or elbow: counted, not measured, so a length is an error.
void ComputeFitting(const Line& line, Results& out, Used* used) {
  RefuseEntry(line, Column::Length, out.kind);
  int dn = 0;
  const Number D = line.Diameter(Column::Diameter, out.rule.series, dn, Least::AboveZero);
  const Number T = line.Size(Column::Thickness);
  const Number N = line.Count(Column::Count);
  quantities::Fitting fitting =
      out.kind == Kind::Valve ? quantities::Fitting::Valve : quantities::Fitting::Flange;
  if (out.kind == Kind::Elbow) {
    // The norm gives these two bends only.
    const Number angle = line.Optional(Column::Angle);
    if (angle != 90 && angle != 45) {
      line.Refuse(Reason::NotAngle, Column::Angle, line.Text(Column::Angle));
    }
    fitting = angle == 90 ? quantities::Fitting::Elbow90 : quantities::Fitting::Elbow45;
  }
  if (line.Failed()) return;
  if (used != nullptr) {
    used->D = D;
    used->T = T;
    used->N = N;
    used->fitting = fitting;
    used->dn = dn;
  }
  In({{Column::Diameter, &D}, {Column::Thickness, &T}, {Column::Count, &N}}, [&] {
    Number S1, S2, V;
    quantities::FittingQuantities(fitting, D, T, N, out.rule.edition, S1, S2, V);
    ShowQuantities(S1, S2, V, T, nullptr, line, out);
  });
}

// A dome roof is sized by its cap, not by a diameter and length.
void ComputeDome(const Line& line, Results& out, Used* used) {
  RefuseEntry(line, Column::Diameter, out.kind);
  RefuseEntry(line, Column::Length, out.kind);
  const Number R = line.Positive(Column::DomeRadius);
  const Number H = line.Positive(Column::DomeRise);
  const Number T = line.Size(Column::Thickness);
  const Number N = line.Count(Column::Count);
  if (line.Failed()) return;
  if (used != nullptr) {
    used->R = R;
    used->H = H;
    used->T = T;
    used->N = N;
  }
  In({{Column::DomeRadius, &R},
      {Column::DomeRise, &H},
      {Column::Thickness, &T},
      {Column::Count, &N}},
     [&] {
       Number S1, S2, V;
       quantities::DomeQuantities(R, H, T, N, out.rule.edition, S1, S2, V);
       ShowQuantities(S1, S2, V, T, nullptr, line, out);
     });
}

// A flange turn-up is coated, not insulated: no length and no thickness.
void ComputeTurnup(const Line& line, Results& out, Used* used) {
  RefuseEntry(line, Column::Length, out.kind);
  RefuseEntry(line, Column::Thickness, out.kind);
  int dn = 0;
  const Number D = line.Diameter(Column::Diameter, out.rule.series, dn, Least::AboveZero);
  const Number A = line.Positive(Column::TurnupWidth);
  const Number N = line.Count(Column::Count);
  if (line.Failed()) return;
  if (used != nullptr) {
    used->D = D;
    used->A = A;
    used->N = N;
    used->dn = dn;
  }
  In({{Column::Diameter, &D}, {Column::TurnupWidth, &A}, {Column::Count, &N}}, [&] {
    const Number S1 = quantities::TurnupArea(D, A, N);
    const Number none = 0;
    ShowQuantities(S1, none, none, none, nullptr, line, out);
  });
}

// The work a line names itself must read; what it leaves to the list's
// defaults was read with them.
void CheckWork(const Line& line) {
  for (const Column column :
       {Column::JacketThickness, Column::RustRemoval, Column::Coating, Column::CoatingItem}) {
    const std::string_view text = line.Text(column);
    if (text.empty()) continue;
    if (auto fault = CheckWorkField(column, text, line.separator())) {
      return line.Fail(std::move(*fault));
    }
  }
}

// A rectangular duct: sized by its sides, by the one edition that prints
// its formulas.
void ComputeDuct(const Line& line, Results& out, Used* used) {
  RefuseEntry(line, Column::Diameter, out.kind);
  if (out.rule.edition != quantities::Edition::E2015) {
    line.Refuse(Reason::NoDuctFormula, Column::Edition, line.Text(Column::Edition));
  }
  const Number A = line.Positive(Column::DuctWidth);
  const Number B = line.Positive(Column::DuctHeight);
  const Number L = line.Size(Column::Length);
  const Number T = line.Size(Column::Thickness);
  if (line.Failed()) return;
  if (used != nullptr) {
    used->A = A;
    used->B = B;
    used->L = L;
    used->T = T;
  }
  In({{Column::DuctWidth, &A},
      {Column::DuctHeight, &B},
      {Column::Length, &L},
      {Column::Thickness, &T}},
     [&] {
       Number S1, S2, V;
       quantities::DuctQuantities(A, B, L, T, S1, S2, V);
       ShowQuantities(S1, S2, V, T, nullptr, line, out);
     });
}

// Figures measured from drawings take the formulas' place, rounded to
// hundredths as they are: the norm calls its head, valve and flange formulas
// a reference where drawings give better.
void ApplyMeasured(const Line& line, Results& out, Used* used) {
  constexpr Column kColumns[] = {Column::MeasuredArea, Column::MeasuredSurface,
                                 Column::MeasuredVolume};
  std::string* texts[] = {&out.anticorrosionArea, &out.insulationSurface, &out.insulationVolume};
  for (std::size_t i = 0; i < 3; ++i) {
    const Column column = kColumns[i];
    if (!KindUses(out.kind, column) || line.Text(column).empty()) continue;
    const Number value = line.Size(column);
    if (line.Failed()) return;
    In({{column, &value}}, [&] {
      const Number none = 0, one = 1;
      if (used != nullptr) used->formula[i] = out.hundredths[i];
      out.hundredths[i] =
          quantities::PageHundredths(value, none, none, one, nullptr, line.separator())[0];
    });
    if (line.texts() == QuantityTexts::Written) {
      *texts[i] = quantities::FormatHundredths(out.hundredths[i], line.separator());
    }
    out.measured[i] = true;
  }
}

// The line's own edition and head factor, or the defaults where it has none.
Rule RuleOf(const Line& line, Kind kind, const Rule& defaults) {
  Rule rule = defaults;
  const std::string_view edition = line.Text(Column::Edition);
  const std::string_view factor = line.Text(Column::HeadFactor);
  const RuleParts taken = TakenFromList(kind, edition, factor);
  if (taken.edition && taken.headFactor) return rule;  // most lines
  if (auto fault =
          ReadRule(taken.edition ? std::string_view() : edition,
                   taken.headFactor ? std::string_view() : factor, line.separator(), rule)) {
    line.Fail(std::move(*fault));
  }
  return rule;
}

}  // namespace

const std::string& ResultText(const Results& results, std::size_t column) {
  // The result columns' texts come first, in the columns' order.
  return results.*kResultTexts[column];
}

bool NamesLayers(std::string_view thickness) {
  std::string buffer;
  return !LayerTexts(Trimmed(HalfWidth(thickness, buffer))).empty();
}

std::string ErrorText(const Results& results, Language language) {
  return results.fault ? FaultText(*results.fault, language) : std::string();
}

Results StrayBytesError() {
  Results r;
  r.fault = Fault{Reason::BadBytes, std::string(kWholeLine)};
  return r;
}

Results TooWideError(std::size_t count, std::size_t limit) {
  Results r;
  r.fault = Fault{Reason::TooManyFields, std::string(kWholeLine)};
  r.fault->count = static_cast<long>(count);
  r.fault->limit = static_cast<long>(limit);
  return r;
}

std::string_view EditionName(quantities::Edition edition) {
  return edition == quantities::Edition::E2000 ? "2000" : "2015";
}

std::optional<Fault> ReadRule(std::string_view edition, std::string_view headFactor,
                              char decimalSeparator, Rule& rule) {
  const auto fault = [](Reason reason, Column column, std::string_view text) {
    return Fault{reason, std::string(ColumnName(column)), std::string(text)};
  };
  Rule read = rule;
  std::string buffer;
  const std::string_view trimmed = Trimmed(HalfWidth(edition, buffer));
  if (trimmed == "2000") {
    read.edition = quantities::Edition::E2000;
  } else if (trimmed == "2015") {
    read.edition = quantities::Edition::E2015;
  } else if (!trimmed.empty()) {
    return fault(Reason::NotEdition, Column::Edition, edition);
  }
  if (!headFactor.empty()) {
    try {
      read.headFactor = ParseListNumber(headFactor, decimalSeparator);
    } catch (const quantities::Error& e) {
      return FaultOf(e, std::string(ColumnName(Column::HeadFactor)));
    }
    if (!Keeps(read.headFactor, Least::AboveZero)) {
      return fault(Reason::NotPositive, Column::HeadFactor, headFactor);
    }
  }
  rule = read;
  return std::nullopt;
}

Results Compute(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                Used* used, const Rule& defaults) {
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  return Compute(layout, views, decimalSeparator, used, defaults);
}

Results Compute(const Layout& layout, std::span<const std::string_view> fields,
                char decimalSeparator, Used* used, const Rule& defaults, QuantityTexts texts) {
  Results out;
  if (std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); })) {
    return out;
  }

  const Line line(layout, fields, decimalSeparator, texts);
  try {
    out.kind = KindNamed(line.Text(Column::Kind));
    if (out.kind != Kind::None) out.rule = RuleOf(line, out.kind, defaults);
    if (!line.Failed() && out.kind != Kind::Pipe && KindUses(out.kind, Column::Thickness) &&
        NamesLayers(line.Text(Column::Thickness))) {
      line.Refuse(Reason::NotLayered, Column::Thickness, line.Text(Column::Thickness), out.kind);
    }
    if (line.Failed()) {
      // Nothing is computed from a line whose rule cannot be read.
    } else if (out.kind == Kind::Pipe) {
      ComputePipe(line, out, used);
    } else if (out.kind == Kind::Vessel) {
      ComputeVessel(line, out, used);
    } else if (out.kind == Kind::Dome) {
      ComputeDome(line, out, used);
    } else if (out.kind == Kind::Turnup) {
      ComputeTurnup(line, out, used);
    } else if (out.kind == Kind::Duct) {
      ComputeDuct(line, out, used);
    } else if (out.kind != Kind::None) {
      ComputeFitting(line, out, used);
    } else if (Trimmed(line.Text(Column::Kind)).empty()) {
      line.Refuse(Reason::Empty, Column::Kind);
    } else {
      line.Refuse(Reason::NotKind, Column::Kind, line.Text(Column::Kind));
    }
    if (!line.Failed()) ApplyMeasured(line, out, used);
    if (!line.Failed()) CheckWork(line);
  } catch (FieldError& e) {
    line.Fail(std::move(e.fault));  // after a fault already kept, which comes first
  }
  if (line.Failed()) {
    const Kind kind = out.kind;
    out = Results{};
    out.kind = kind;
    out.fault = std::move(*line.KeptFault());
  }
  return out;
}

}  // namespace linelist
