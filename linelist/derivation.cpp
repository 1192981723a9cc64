/*
 * Turns one computed line into the written-out formulas behind its results, as steps of a caption
 * and a formula. Derive runs Compute once, which also fills a Used record with the values it
 * worked with, and hands both to the function that kKinds gives for the line's kind. The final
 * figures are texts copied from Results, not worked out again here, so a step ends in the same
 * figure the line shows. The formulas themselves are spelled out a second time, in letters and in
 * numbers, and have to be kept in step with what Compute does.
 */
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
    // With the default divisor 219 mm gives 0.219 m. WriteVessel passes 2000 to halve a diameter
    // in the same step: 3000 mm gives a radius of 1.5 m.
    return Plain(millimetres / per) + " m";
  }
  std::string M(Number x) const { return Plain(x) + " m"; }

  // The parts may view temporary strings from the caller's argument list, which live until the
  // call ends, so they are joined into an owned string here. An empty part adds nothing, which
  // lets callers leave out an optional term.
  void Add(std::string caption, std::initializer_list<std::string_view> parts) {
    std::string formula;
    for (std::string_view part : parts) formula += part;
    steps_.push_back({std::move(caption), std::move(formula)});
  }

 private:
  char separator_;
  std::vector<Step>& steps_;
};

// A vessel's L is in millimetres and needs its own conversion, hence shellInMm. A pipe's L is
// already in metres, so WritePipe passes false.
void WriteUnits(Writer& w, const Used& u, bool shellInMm) {
  w.Add("换算", {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D),
                 "; t = T / 1000 = ", w.Mm(u.T), " / 1000 = ", w.MmAsM(u.T),
                 shellInMm ? "; l = L / 1000 = " + w.Mm(u.L) + " / 1000 = " + w.MmAsM(u.L) : ""});
}

// The edition's thickness allowance as its formulas write it.
std::string_view Allowance(const Rule& rule) {
  return quantities::ConstantsOf(rule.edition).allowanceText;
}

// The rule every line names first; the head factor counts for vessels only.
void WriteRule(Writer& w, const Rule& rule, bool vessel) {
  w.Add("计算依据", {"定额计算式 ", EditionName(rule.edition), " 年版",
                     vessel ? "，封头系数 " + w.Plain(rule.headFactor) : ""});
}

// The insulated diameter of a pipe or shell surface: 2000 adds the binding
// wire and the felt, written as one term.
struct SurfaceTerms {
  std::string symbols, numbers;
};
SurfaceTerms Surface(Writer& w, const Used& u, const Rule& rule) {
  const quantities::EditionConstants& c = quantities::ConstantsOf(rule.edition);
  const std::string wire(c.wireAndFeltText);
  // Without a wire and felt term in the edition, both halves leave it out. D = 219 and T = 50 then
  // give (0.219 m + 2.1 × 0.05 m).
  return {c.wireAndFelt ? "(d + 2.1t + " + wire + ")" : "(d + 2.1t)",
          "(" + w.MmAsM(u.D) + " + 2.1 × " + w.MmAsM(u.T) +
              (c.wireAndFelt ? " + " + wire + " m)" : ")")};
}

// Stands in for the S2 formula, which at t = 0 would still come to the bare surface. The text in
// why is the noun before "为 0", so callers pass the name of the thickness.
void WriteNoSurface(Writer& w, std::string_view caption, const Results& r, std::string_view why) {
  w.Add(std::string(caption), {"S2 = ", r.insulationSurface, " m²（", why, "为 0，不计）"});
}

void WritePipe(Writer& w, const Used& u, const Results& r) {
  // On a traced pipe typedD is the diameter as entered and u.D the equivalent one. With D0 = 108,
  // d2 = 25 and g = 10 the wide arrangement gives 108 + 37.5 + 10 = 155.5 mm, the other 143 mm.
  if (u.traced) {
    const bool wide = u.arrangement == quantities::Arrangement::Wide;
    w.Add(wide ? "伴热后当量直径（双管，夹角＞90°）" : "伴热后当量直径（单管或夹角≤90°）",
          {wide ? "D = D0 + 1.5 × d2 + g = " : "D = D0 + d2 + g = ", w.Mm(u.typedD),
           wide ? " + 1.5 × " : " + ", w.Mm(u.tracingDiameter), " + ", w.Mm(u.tracingGap), " = ",
           r.equivalentDiameter, " mm"});
  }
  WriteUnits(w, u, false);
  const std::string L = w.M(u.L), d = w.MmAsM(u.D), t = w.MmAsM(u.T);
  const std::string_view a = Allowance(r.rule);
  if (u.traced) {
    // The equivalent diameter is for the insulation; paint goes on the pipe.
    w.Add(
        "防腐面积（按主管本身直径，当量直径只用于绝热）",
        {"S1 = π × L × d0 = π × ", L, " × ", w.MmAsM(u.typedD), " = ", r.anticorrosionArea, " m²"});
  } else {
    w.Add("防腐面积", {"S1 = π × L × d = π × ", L, " × ", d, " = ", r.anticorrosionArea, " m²"});
  }
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, "绝热层外表面积", r, "绝热层厚度");
  } else {
    const SurfaceTerms surface = Surface(w, u, r.rule);
    w.Add("绝热层外表面积", {"S2 = π × L × ", surface.symbols, " = π × ", L, " × ", surface.numbers,
                             " = ", r.insulationSurface, " m²"});
  }
  // Zero thickness needs no case of its own here: t multiplies the whole product, so the formula
  // itself comes to 0.
  w.Add("绝热层体积", {"V = π × L × (d + ", a, "t) × ", a, "t = π × ", L, " × (", d, " + ", a,
                       " × ", t, ") × ", a, " × ", t, " = ", r.insulationVolume, " m³"});
}

void WriteNozzles(Writer& w, const Used& u, const Results& r) {
  const std::string t = w.MmAsM(u.T);
  const std::string_view a = Allowance(r.rule);
  int n = 0;
  // Nozzles are numbered from 1 in the order of u.nozzles. With t = 0.05, d = 0.1 and h = 0.15 the
  // added area is π × 0.205 × 0.2025, about 0.1304 m².
  for (const Used::Nozzle& z : u.nozzles) {
    const std::string item =
        "管口 " + std::to_string(++n) + "（" + w.Plain(z.d) + " × " + w.Plain(z.h) + " mm）";
    const std::string d = w.MmAsM(z.d), h = w.MmAsM(z.h);
    w.Add(item + "增加面积",
          {"s = π × (2.1t + d) × (1.05t + h) = π × (2.1 × ", t, " + ", d, ") × (1.05 × ", t, " + ",
           h, ") = ", w.Plain(z.S), " m²，累计 ", z.area, " m²"});
    w.Add(item + "增加体积",
          {"v = π × (",  a,        "t + d) × (", a, "t + h) × ", a, "t = π × (", a,
           " × ",        t,        " + ",        d, ") × (",     a, " × ",       t,
           " + ",        h,        ") × ",       a, " × ",       t, " = ",       w.Plain(z.V),
           " m³，累计 ", z.volume, " m³"});
  }
  // Written even when there are no nozzles, since the vessel's volume formula names Vn regardless.
  w.Add("管口、人孔合计", {"Sn = ", r.nozzleArea, " m²; Vn = ", r.nozzleVolume, " m³"});
}

void WriteVessel(Writer& w, const Used& u, const Results& r) {
  WriteUnits(w, u, true);
  const std::string l = w.MmAsM(u.L), d = w.MmAsM(u.D), t = w.MmAsM(u.T), N = w.Plain(u.N);
  const std::string k = w.Plain(r.rule.headFactor);
  const std::string_view a = Allowance(r.rule);
  // Each head counts as k times the flat circle of its diameter. With D = 2000, k = 1.5 and N = 2
  // the head term is 1.5 × π × 1² × 2, about 9.42 m².
  w.Add("防腐面积",
        {"S1 = π × l × d + ", k, " × π × (D / 2000)² × N = π × ", l, " × ", d, " + ", k, " × π × (",
         w.MmAsM(u.D, 2000), ")² × ", N, " = ", r.anticorrosionArea, " m²"});
  // The nozzles come first because the S2 and V formulas below end in their sums, Sn and Vn.
  WriteNozzles(w, u, r);
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, "绝热后表面积", r, "保温层厚度");
  } else {
    // Any wire and felt term goes into the shell part alone; the head part is written with 2.1t +
    // d.
    const SurfaceTerms surface = Surface(w, u, r.rule);
    w.Add("绝热后表面积", {"S2 = π × l × ",
                           surface.symbols,
                           " + ",
                           k,
                           " × π × ((2.1t + d) / 2)² × N + Sn = π × ",
                           l,
                           " × ",
                           surface.numbers,
                           " + ",
                           k,
                           " × π × ((2.1 × ",
                           t,
                           " + ",
                           d,
                           ") / 2)² × ",
                           N,
                           " + ",
                           r.nozzleArea,
                           " m² = ",
                           r.insulationSurface,
                           " m²"});
  }
  w.Add("绝热后体积", {"V = π × l × (d + ",
                       a,
                       "t) × ",
                       a,
                       "t + ",
                       k,
                       " × π × ((",
                       a,
                       "t + d) / 2)² × ",
                       a,
                       "t × N + Vn = π × ",
                       l,
                       " × (",
                       d,
                       " + ",
                       a,
                       " × ",
                       t,
                       ") × ",
                       a,
                       " × ",
                       t,
                       " + ",
                       k,
                       " × π × ((",
                       a,
                       " × ",
                       t,
                       " + ",
                       d,
                       ") / 2)² × ",
                       a,
                       " × ",
                       t,
                       " × ",
                       N,
                       " + ",
                       r.nozzleVolume,
                       " m³ = ",
                       r.insulationVolume,
                       " m³"});
}

// Valves, flanges and elbows: each formula is a chain of factors, written in
// the order it is computed.
void WriteFitting(Writer& w, const Used& u, const Results& r) {
  const bool elbow =
      u.fitting == quantities::Fitting::Elbow90 || u.fitting == quantities::Fitting::Elbow45;
  const std::string_view length = u.fitting == quantities::Fitting::Valve ? "2.5" : "1.5";
  // An elbow is an arc of radius 1.5d, 2π × 1.5d / B long: a quarter turn for B = 4, an eighth for
  // B = 8. Valves and flanges also get a B here, but it is not written for them.
  const std::string_view B = u.fitting == quantities::Fitting::Elbow90 ? "4" : "8";
  w.Add("换算",
        {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D), "; t = T / 1000 = ", w.Mm(u.T),
         " / 1000 = ", w.MmAsM(u.T), "; K = 1.05",
         elbow ? std::string("; B = ") + std::string(B) +
                     (u.fitting == quantities::Fitting::Elbow90 ? "（90° 弯头）" : "（45° 弯头）")
               : ""});
  const std::string d = w.MmAsM(u.D), t = w.MmAsM(u.T), N = w.Plain(u.N);
  const std::string_view a = Allowance(r.rule);
  // The factors after the first one or two: the fitting's length, then its
  // own tail (K, 2π, N, B as the kind takes them).
  const std::string lengthSymbols = std::string(" × ") + std::string(length) + "d";
  const std::string lengthNumbers = std::string(" × ") + std::string(length) + " × " + d;
  // Builds the end of the chain in letters and in numbers. withK matters for elbows alone; valves
  // and flanges write K whatever is passed. The middle text is an extra factor, placed before K,
  // or after 2π for an elbow.
  auto tail = [&](bool withK, std::string_view middleSymbols, std::string_view middleNumbers) {
    std::string symbols, numbers;
    if (elbow) {
      symbols =
          std::string(withK ? " × K" : "") + " × 2π" + std::string(middleSymbols) + " × N / B";
      numbers = std::string(withK ? " × 1.05" : "") + " × 2π" + std::string(middleNumbers) + " × " +
                N + " / " + std::string(B);
    } else {
      symbols = std::string(middleSymbols) + " × K × N";
      numbers = std::string(middleNumbers) + " × 1.05 × " + N;
    }
    return std::pair{symbols, numbers};
  };
  // An elbow's coated area takes K, while its S2 and V below pass !elbow and go without it. A
  // valve with d = 0.1 and N = 2 gives π × 0.1 × 2.5 × 0.1 × 1.05 × 2, about 0.165 m².
  const auto [areaSymbols, areaNumbers] = tail(true, "", "");
  w.Add("防腐面积", {"S1 = π × d", lengthSymbols, areaSymbols, " = π × ", d, lengthNumbers,
                     areaNumbers, " = ", r.anticorrosionArea, " m²"});
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, "绝热层外表面积", r, "绝热层厚度");
  } else {
    const auto [symbols, numbers] = tail(!elbow, "", "");
    w.Add("绝热层外表面积",
          {"S2 = π × (d + 2.1t)", lengthSymbols, symbols, " = π × (", d, " + 2.1 × ", t, ")",
           lengthNumbers, numbers, " = ", r.insulationSurface, " m²"});
  }
  const std::string allowed = std::string(" × ") + std::string(a) + "t";
  const std::string allowedNumbers = std::string(" × ") + std::string(a) + " × " + t;
  const auto [symbols, numbers] = tail(!elbow, allowed, allowedNumbers);
  w.Add("绝热层体积", {"V = π × (d + ", a, "t)", lengthSymbols, symbols, " = π × (", d, " + ", a,
                       " × ", t, ")", lengthNumbers, numbers, " = ", r.insulationVolume, " m³"});
}

// A dome roof: the cap's area, and its insulation as a thicker cap.
void WriteDome(Writer& w, const Used& u, const Results& r) {
  w.Add("换算",
        {"r = R / 1000 = ", w.Mm(u.R), " / 1000 = ", w.MmAsM(u.R), "; h = H / 1000 = ", w.Mm(u.H),
         " / 1000 = ", w.MmAsM(u.H), "; t = T / 1000 = ", w.Mm(u.T), " / 1000 = ", w.MmAsM(u.T)});
  const std::string radius = w.MmAsM(u.R), h = w.MmAsM(u.H), t = w.MmAsM(u.T), N = w.Plain(u.N);
  const std::string_view a = Allowance(r.rule);
  w.Add("防腐面积", {"S1 = 2π × r × h × N = 2π × ", radius, " × ", h, " × ", N, " = ",
                     r.anticorrosionArea, " m²"});
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, "绝热层外表面积", r, "绝热层厚度");
  } else {
    // Insulation raises the cap's height and leaves r as it is. With r = 5, h = 1, t = 0.1 and N =
    // 1 that is 2π × 5 × 1.21, about 38.01 m².
    w.Add("绝热层外表面积", {"S2 = 2π × r × (h + 2.1t) × N = 2π × ", radius, " × (", h, " + 2.1 × ",
                             t, ") × ", N, " = ", r.insulationSurface, " m²"});
  }
  w.Add("绝热层体积", {"V = 2π × r × (h + ",
                       a,
                       "t) × ",
                       a,
                       "t × N = 2π × ",
                       radius,
                       " × (",
                       h,
                       " + ",
                       a,
                       " × ",
                       t,
                       ") × ",
                       a,
                       " × ",
                       t,
                       " × ",
                       N,
                       " = ",
                       r.insulationVolume,
                       " m³"});
}

// A flange turn-up: coated only, so its insulation is none.
void WriteTurnup(Writer& w, const Used& u, const Results& r) {
  w.Add("换算", {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D),
                 "; w = A / 1000 = ", w.Mm(u.A), " / 1000 = ", w.MmAsM(u.A)});
  const std::string width = w.MmAsM(u.A);
  // The turn-up is a flat ring of width w around a circle of diameter d, so its mean circumference
  // is π × (d + w). With d = 0.1, w = 0.05 and N = 2 the area is about 0.0471 m².
  w.Add("防腐面积", {"S1 = π × (d + w) × w × N = π × (", w.MmAsM(u.D), " + ", width, ") × ", width,
                     " × ", w.Plain(u.N), " = ", r.anticorrosionArea, " m²"});
  w.Add("绝热层外表面积", {"S2 = ", r.insulationSurface, " m²（法兰翻边无绝热层，不计）"});
  w.Add("绝热层体积", {"V = ", r.insulationVolume, " m³（法兰翻边无绝热层，不计）"});
}

// A diameter given as a DN size, and the outer diameter it stands for.
void WriteNominal(Writer& w, const Used& u, const Rule& rule) {
  const std::string series(PipeSeriesCaption(rule.series));
  const auto size = [&](int dn, Number d) {
    return "DN" + std::to_string(dn) + " → " + w.Mm(d) + "（" + series + "）";
  };
  // Without a positive dn there is no DN size to explain, and the step is left out. For a traced
  // pipe the size belongs to typedD, because u.D then holds the equivalent diameter.
  if (u.dn > 0) w.Add("公称直径", {size(u.dn, u.traced ? u.typedD : u.D)});
  if (u.tracingDn > 0) w.Add("伴热管公称直径", {size(u.tracingDn, u.tracingDiameter)});
}

// Each kind writes its formulas in one function.
struct KindSteps {
  Kind kind;
  void (*write)(Writer&, const Used&, const Results&);
};
// The three fitting kinds share one function, which tells them apart by u.fitting. A kind without
// an entry here would get the rule and DN steps but no formulas.
constexpr KindSteps kKinds[] = {
    {Kind::Pipe, WritePipe},      {Kind::Vessel, WriteVessel}, {Kind::Valve, WriteFitting},
    {Kind::Flange, WriteFitting}, {Kind::Elbow, WriteFitting}, {Kind::Dome, WriteDome},
    {Kind::Turnup, WriteTurnup},
};

}  // namespace

Derivation Derive(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                  const Rule& defaults) {
  Derivation out;
  Used used;
  out.results = Compute(layout, fields, decimalSeparator, &used, defaults);
  // With an error or no kind there is no formula to show: the results go back with the steps
  // empty, so a caller can still report the error.
  if (!out.results.error.empty() || out.results.kind == Kind::None) return out;
  Writer writer(decimalSeparator, out.steps);
  WriteRule(writer, out.results.rule, out.results.kind == Kind::Vessel);
  WriteNominal(writer, used, out.results.rule);
  for (const KindSteps& k : kKinds) {
    if (k.kind == out.results.kind) k.write(writer, used, out.results);
  }
  return out;
}

}  // namespace linelist
