#include "linelist/derivation.h"

#include <initializer_list>

#include "quantities/shown.h"

namespace linelist {

using quantities::Number;

namespace {

// Numbers as the line's texts write them, with their units.
class Writer {
 public:
  Writer(char separator, std::vector<Step>& steps) : separator_(separator), steps_(steps) {}

  std::string Plain(Number x) const { return quantities::FormatNumber(x, separator_); }
  std::string Mm(Number x) const { return Plain(x) + " mm"; }
  // The formulas take millimetres to metres by this one division, so the
  // metres written here are the values they worked with.
  std::string MmAsM(Number millimetres, int per = 1000) const {
    return Plain(millimetres / per) + " m";
  }
  std::string M(Number x) const { return Plain(x) + " m"; }

  void Add(std::string caption, std::initializer_list<std::string_view> parts) {
    std::string formula;
    for (std::string_view part : parts) formula += part;
    steps_.push_back({std::move(caption), std::move(formula)});
  }

 private:
  char separator_;
  std::vector<Step>& steps_;
};

void WriteUnits(Writer& w, const Used& u, bool shellInMm) {
  w.Add("换算", {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D),
                 "; t = T / 1000 = ", w.Mm(u.T), " / 1000 = ", w.MmAsM(u.T),
                 shellInMm ? "; l = L / 1000 = " + w.Mm(u.L) + " / 1000 = " + w.MmAsM(u.L) : ""});
}

void WritePipe(Writer& w, const Used& u, const Results& r) {
  if (u.traced) {
    const bool wide = u.arrangement == quantities::Arrangement::Wide;
    w.Add(wide ? "伴热后当量直径（双管，夹角＞90°）" : "伴热后当量直径（单管或夹角≤90°）",
          {wide ? "D = D0 + 1.5 × d2 + g = " : "D = D0 + d2 + g = ", w.Mm(u.typedD),
           wide ? " + 1.5 × " : " + ", w.Mm(u.tracingDiameter), " + ", w.Mm(u.tracingGap), " = ",
           r.equivalentDiameter, " mm"});
  }
  WriteUnits(w, u, false);
  const std::string L = w.M(u.L), d = w.MmAsM(u.D), t = w.MmAsM(u.T);
  w.Add("防腐面积", {"S1 = π × L × d = π × ", L, " × ", d, " = ", r.anticorrosionArea, " m²"});
  if (quantities::NoInsulation(u.T)) {
    w.Add("绝热层外表面积", {"S2 = ", r.insulationSurface, " m²（绝热层厚度为 0，不计）"});
  } else {
    w.Add("绝热层外表面积", {"S2 = π × L × (d + 2.1t + 0.0082) = π × ", L, " × (", d, " + 2.1 × ",
                             t, " + 0.0082 m) = ", r.insulationSurface, " m²"});
  }
  w.Add("绝热层体积", {"V = π × L × (d + 1.033t) × 1.033t = π × ", L, " × (", d, " + 1.033 × ", t,
                       ") × 1.033 × ", t, " = ", r.insulationVolume, " m³"});
}

void WriteNozzles(Writer& w, const Used& u, const Results& r) {
  const std::string t = w.MmAsM(u.T);
  int n = 0;
  for (const Used::Nozzle& z : u.nozzles) {
    const std::string item =
        "管口 " + std::to_string(++n) + "（" + w.Plain(z.d) + " × " + w.Plain(z.h) + " mm）";
    const std::string d = w.MmAsM(z.d), h = w.MmAsM(z.h);
    w.Add(item + "增加面积",
          {"s = π × (2.1t + d) × (1.05t + h) = π × (2.1 × ", t, " + ", d, ") × (1.05 × ", t, " + ",
           h, ") = ", w.Plain(z.S), " m²，累计 ", z.area, " m²"});
    w.Add(item + "增加体积", {"v = π × (1.033t + d) × (1.033t + h) × 1.033t = π × (1.033 × ", t,
                              " + ", d, ") × (1.033 × ", t, " + ", h, ") × 1.033 × ", t, " = ",
                              w.Plain(z.V), " m³，累计 ", z.volume, " m³"});
  }
  w.Add("管口、人孔合计", {"Sn = ", r.nozzleArea, " m²; Vn = ", r.nozzleVolume, " m³"});
}

void WriteVessel(Writer& w, const Used& u, const Results& r) {
  WriteUnits(w, u, true);
  const std::string l = w.MmAsM(u.L), d = w.MmAsM(u.D), t = w.MmAsM(u.T), N = w.Plain(u.N);
  w.Add("防腐面积",
        {"S1 = π × l × d + 1.6 × π × (D / 2000)² × N = π × ", l, " × ", d, " + 1.6 × π × (",
         w.MmAsM(u.D, 2000), ")² × ", N, " = ", r.anticorrosionArea, " m²"});
  WriteNozzles(w, u, r);
  if (quantities::NoInsulation(u.T)) {
    w.Add("绝热后表面积", {"S2 = ", r.insulationSurface, " m²（保温层厚度为 0，不计）"});
  } else {
    w.Add("绝热后表面积",
          {"S2 = π × l × (d + 2.1t + 0.0082) + 1.6 × π × ((2.1t + d) / 2)² × N + Sn = π × ", l,
           " × (", d, " + 2.1 × ", t, " + 0.0082 m) + 1.6 × π × ((2.1 × ", t, " + ", d,
           ") / 2)² × ", N, " + ", r.nozzleArea, " m² = ", r.insulationSurface, " m²"});
  }
  w.Add("绝热后体积", {"V = π × l × (d + 1.033t) × 1.033t + 1.6 × π × ((1.033t + d) / 2)² × "
                       "1.033t × N + Vn = π × ",
                       l,
                       " × (",
                       d,
                       " + 1.033 × ",
                       t,
                       ") × 1.033 × ",
                       t,
                       " + 1.6 × π × ((1.033 × ",
                       t,
                       " + ",
                       d,
                       ") / 2)² × 1.033 × ",
                       t,
                       " × ",
                       N,
                       " + ",
                       r.nozzleVolume,
                       " m³ = ",
                       r.insulationVolume,
                       " m³"});
}

// Each kind writes its formulas in one function.
struct KindSteps {
  Kind kind;
  void (*write)(Writer&, const Used&, const Results&);
};
constexpr KindSteps kKinds[] = {
    {Kind::Pipe, WritePipe},
    {Kind::Vessel, WriteVessel},
};

}  // namespace

Derivation Derive(const Layout& layout, std::span<const std::string> fields,
                  char decimalSeparator) {
  Derivation out;
  Used used;
  out.results = Compute(layout, fields, decimalSeparator, &used);
  if (!out.results.error.empty()) return out;
  Writer writer(decimalSeparator, out.steps);
  for (const KindSteps& k : kKinds) {
    if (k.kind == out.results.kind) k.write(writer, used, out.results);
  }
  return out;
}

}  // namespace linelist
