/*
 * Turns one computed line into a written calculation, step by step, each formula given first in
 * symbols and then in the line's own numbers. Derive runs Compute with a Used record, and that
 * record supplies the inputs while Results supplies the quantities, so the areas and volumes are
 * quoted here and not worked out a second time. The steps follow a set order: the rule, any DN
 * sizes, the formulas of the line's kind picked from kKinds, then any measured figures. The
 * functions share one Writer that appends to the Derivation's steps, so the order of calls is the
 * order on the sheet.
 */
#include "linelist/lines/derivation.h"

#include <initializer_list>

#include "quantities/shown.h"

namespace linelist {

using quantities::Number;

namespace {

// Numbers as the line's texts write them, with their units.
class Writer {
 public:
  // Keeps a reference to the caller's steps, so that vector must outlive the Writer; Derive passes
  // the steps of the Derivation it is about to return.
  Writer(char separator, std::vector<Step>& steps) : separator_(separator), steps_(steps) {}

  std::string Plain(Number x) const { return quantities::FormatNumber(x, separator_); }
  std::string Mm(Number x) const { return Plain(x) + " mm"; }
  // The formulas take millimetres to metres by this one division, so the
  // metres written here are the values they worked with.
  std::string MmAsM(Number millimetres, int per = 1000) const {
    // A divisor of 2000 gives half a diameter in metres, which WriteVessel needs for the heads:
    // 1200 mm becomes 0.6 m.
    return Plain(millimetres / per) + " m";
  }
  // For lengths already in metres, as pipes and ducts give them; a vessel's shell length is in mm
  // and must go through MmAsM instead.
  std::string M(Number x) const { return Plain(x) + " m"; }
  // A quantity with the decimals it is rounded to: results two, nozzle items three.
  std::string Hundredths(std::int64_t h) const { return quantities::FormatFixed(h, 2, separator_); }
  // Takes a whole count of thousandths, so 1234 is written as 1.234; passing hundredths here would
  // show a tenth of the true value.
  std::string Thousandths(std::int64_t t) const {
    return quantities::FormatFixed(t, 3, separator_);
  }
  // Result i of a computed line (0 area, 1 surface, 2 volume) as the sheet shows it.
  std::string Result(const Results& r, std::size_t i) const { return Hundredths(r.hundredths[i]); }

  // The parts are views, often of temporary strings built in the caller's braces. Those live until
  // the call ends, so they are joined into an owned string here and must not be kept as views.
  void Add(std::string caption, std::initializer_list<std::string_view> parts) {
    std::string formula;
    for (std::string_view part : parts) formula += part;
    steps_.push_back({std::move(caption), std::move(formula)});
  }

 private:
  char separator_;
  std::vector<Step>& steps_;
};

// A vessel's shell length is typed in mm and named in words, as a lone "l"
// reads as the digit 1.
void WriteUnits(Writer& w, const Used& u, bool shellInMm) {
  // The shell part is added for vessels, whose L is in mm. Pipes pass false because their length
  // is already in metres and needs no conversion.
  w.Add("换算",
        {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D), "; t = T / 1000 = ", w.Mm(u.T),
         " / 1000 = ", w.MmAsM(u.T),
         shellInMm ? "; L = 筒体长度 / 1000 = " + w.Mm(u.L) + " / 1000 = " + w.MmAsM(u.L) : ""});
}

// The edition's thickness allowance as its formulas write it.
std::string_view Allowance(const Rule& rule) {
  // The text goes in front of t in the insulation formulas, so the sheet shows the factor of the
  // edition the line was computed by. WriteDuct does not use it and writes 1.03 as fixed text.
  return quantities::ConstantsOf(rule.edition).allowanceText;
}

// The rule every line names first; the head factor counts for vessels only.
void WriteRule(Writer& w, const Rule& rule, bool vessel, char separator) {
  w.Add("计算依据", {"定额计算式 ", EditionName(rule.edition), " 年版",
                     vessel ? "，封头系数 " + HeadFactorText(rule.headFactor, separator) : ""});
}

// The insulated diameter of a pipe or shell surface: 2000 adds the binding
// wire and the felt, written as one term.
struct SurfaceTerms {
  // The same bracketed term twice, in symbols and in figures; both carry their own brackets so
  // that a caller can put them straight after a multiplication sign.
  std::string symbols, numbers;
};
SurfaceTerms Surface(Writer& w, const Used& u, const Rule& rule) {
  const quantities::EditionConstants& c = quantities::ConstantsOf(rule.edition);
  const std::string wire(c.wireAndFeltText);
  // Both halves test wireAndFelt, so a term missing from the symbols is missing from the figures
  // too. Without it, a D of 100 and a T of 50 give (0.1 m + 2.1 × 0.05 m).
  return {c.wireAndFelt ? "(d + 2.1t + " + wire + ")" : "(d + 2.1t)",
          "(" + w.MmAsM(u.D) + " + 2.1 × " + w.MmAsM(u.T) +
              (c.wireAndFelt ? " + " + wire + " m)" : ")")};
}

// Used where the thickness counts as no insulation. The surface needs this case because its
// formula at t = 0 would still give the bare surface, while the volume formulas have t as a factor
// and come to 0 by themselves.
void WriteNoSurface(Writer& w, const Results& r, std::string_view why) {
  w.Add(ResultCaption(r.kind, 1), {"S2 = ", w.Result(r, 1), " m²（", why, "为 0，不计）"});
}

// A pipe's joints to patch, on its own diameter.
void WriteJoints(Writer& w, const Used& u, const Results& r) {
  // A count of -1 means the line gives no joints; a count of 0 still gets its step.
  if (u.joints < 0) return;
  // Tracing widens u.D, so the pipe's own diameter has to come from typedD there.
  const Number& own = u.traced ? u.typedD : u.D;
  // Chooses the wording and the length per joint; 426 itself still takes 0.4 m. Ten joints on a
  // 426 mm pipe read π × 0.426 × 0.4 × 10, about 5.35 m². The area printed is the one Compute
  // gave, so this limit has to agree with the one used there.
  const bool wide = own > 426;
  w.Add(wide ? "补口面积（外径＞426 mm，每个补口按 0.6 m 管长计）"
             : "补口面积（外径≤426 mm，每个补口按 0.4 m 管长计）",
        {"Sj = π × d0 × ", wide ? "0.6" : "0.4", " m × N = π × ", w.MmAsM(own), " × ",
         wide ? "0.6" : "0.4", " m × ", w.Plain(u.joints), " = ", r.jointArea, " m²"});
}

// A pipe insulated in layers: each layer by the first layer's volume formula
// on the diameter it is laid on, the outer surface once on the last layer.
void WriteLayers(Writer& w, const Used& u, const Results& r) {
  // The base decides how far each layer moves the next one out. With D = 100 and layers of 60+60,
  // the second layer is written as laid on 100 + 2 × 60 = 220 mm for Outer, and on 100 + 2.1 × 60
  // = 226 mm otherwise.
  const bool outer = r.rule.layers == quantities::LayerBase::Outer;
  const std::string_view factor = outer ? "2" : "2.1";
  const bool y2000 = r.rule.edition == quantities::Edition::E2000;
  w.Add("分层计算",
        {"各层按第一层的公式计算，第 n 层铺在 D′n = D + ", factor, " × (δ1 + … + δn−1) 上",
         outer ? "（内层保温层外径视为管道直径，清单的分层计算直径为内层外径）"
               : "（2015 年版定额计算式的分层规则）",
         y2000 ? "；2000 年版未见分层的公式，按同一规则用 2000 年版的系数" : "",
         "；保护层、防潮层只按最外层外表面计一次"});
  const std::string L = w.M(u.L);
  const std::string_view a = Allowance(r.rule);
  // The layers below layer n, as symbols and as millimetres.
  std::vector<std::string> symbols, millimetres;
  // Brackets are added only for two or more terms, since the sum is multiplied by the factor:
  // layer 2 gets δ1, layer 3 gets (δ1 + δ2).
  const auto sum = [](const std::vector<std::string>& terms) {
    std::string out;
    for (const std::string& term : terms) out += (out.empty() ? "" : " + ") + term;
    return terms.size() > 1 ? "(" + out + ")" : out;
  };
  // Gathers the layers' volumes as they are shown, so that the last step is an addition the reader
  // can repeat from the lines above it.
  std::string total;
  for (std::size_t i = 0; i < u.layers.size(); ++i) {
    const quantities::Layer& layer = u.layers[i];
    const std::string n = std::to_string(i + 1);
    const std::string d = w.MmAsM(layer.D), t = w.MmAsM(layer.T);
    // The same index reads u.layers and r.layers, so Results must hold an entry for each layer
    // recorded in Used; share 2 is the volume.
    const std::string volume = w.Hundredths(r.layers[i].hundredths[2]);
    std::string laid = "d" + n + " = " + d;
    // The first layer lies on the pipe itself, so its diameter is just stated; later layers show
    // first how theirs follows from the layers beneath.
    if (i > 0) {
      laid = "D′" + n + " = D + " + std::string(factor) + " × " + sum(symbols) + " = " + w.Mm(u.D) +
             " + " + std::string(factor) + " × " + sum(millimetres) + " = " + w.Mm(layer.D) + "，" +
             laid;
    }
    w.Add("第 " + n + " 层（" + w.Plain(layer.T) + " mm）绝热层体积",
          {laid, "；V",  n, " = π × L × (d", n, " + ",  a,      "t",   n, ") × ",
           a,    "t",    n, " = π × ",       L, " × (", d,      " + ", a, " × ",
           t,    ") × ", a, " × ",           t, " = ",  volume, " m³"});
    // Added after the layer's own step, so that at layer n the two lists hold layers 1 to n−1, the
    // ones it is laid on.
    symbols.push_back("δ" + n);
    millimetres.push_back(w.Mm(layer.T));
    total += (i == 0 ? "" : " + ") + volume;
  }
  // Needs at least one layer, as back() on an empty vector is undefined; WritePipe calls this
  // function only when there are some.
  const quantities::Layer& last = u.layers.back();
  // Surface reads D and T from a Used, where they are the pipe's diameter and the sum of the
  // layers. The copy puts the last layer's own values there and leaves the caller's record as it
  // was.
  Used outermost = u;
  outermost.D = last.D;
  outermost.T = last.T;
  const SurfaceTerms surface = Surface(w, outermost, r.rule);
  w.Add(ResultCaption(r.kind, 1) + "（最外层）",
        {"S2 = π × L × ", surface.symbols, " = π × ", L, " × ", surface.numbers, " = ",
         w.Result(r, 1), " m²"});
  w.Add(ResultCaption(r.kind, 2) + "（各层之和）", {"V = ", total, " = ", w.Result(r, 2), " m³"});
}

// For a traced pipe u.D is already the equivalent diameter and typedD the pipe's own. The widening
// is therefore written first, the coating uses typedD, and the insulation formulas use u.D.
void WritePipe(Writer& w, const Used& u, const Results& r) {
  // Two tracers of different sizes also have traced set, so this case must be tested before the
  // general one. A 108 mm pipe with tracers of 25 and 32 mm and a gap of 10 mm reads 108 + max(25,
  // 32) + 10 = 150 mm.
  if (u.traced && u.otherTracingDiameter >= 0) {
    w.Add("伴热后当量直径（两根规格不同，夹角≤90°，取较大一根）",
          {"D = D0 + max(d2, d3) + g = ", w.Mm(u.typedD), " + max(", w.Mm(u.otherTracingDiameter),
           ", ", w.Mm(u.tracingDiameter), ") + ", w.Mm(u.tracingGap), " = ", r.equivalentDiameter,
           " mm"});
  } else if (u.traced) {
    // Only the wide arrangement takes one and a half tracer diameters: a 108 mm pipe, 32 mm
    // tracers and a 10 mm gap give 108 + 48 + 10 = 166 mm, against 150 mm otherwise.
    const bool wide = u.arrangement == quantities::Arrangement::Wide;
    w.Add(wide ? "伴热后当量直径（双管，夹角＞90°）" : "伴热后当量直径（单管或夹角≤90°）",
          {wide ? "D = D0 + 1.5 × d2 + g = " : "D = D0 + d2 + g = ", w.Mm(u.typedD),
           wide ? " + 1.5 × " : " + ", w.Mm(u.tracingDiameter), " + ", w.Mm(u.tracingGap), " = ",
           r.equivalentDiameter, " mm"});
  }
  if (u.layers.empty()) {
    WriteUnits(w, u, false);
  } else {
    // With layers, u.T is their sum and stands in no formula, so just the diameter is converted
    // here and each layer converts its own thickness.
    w.Add("换算",
          {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D), "; 各层 t = δ / 1000"});
  }
  const std::string L = w.M(u.L), d = w.MmAsM(u.D), t = w.MmAsM(u.T);
  const std::string_view a = Allowance(r.rule);
  if (u.traced) {
    // The equivalent diameter is for the insulation; paint goes on the pipe.
    w.Add(ResultCaption(r.kind, 0) + "（按主管本身直径，当量直径只用于绝热）",
          {"S1 = π × L × d0 = π × ", L, " × ", w.MmAsM(u.typedD), " = ", w.Result(r, 0), " m²"});
  } else {
    w.Add(ResultCaption(r.kind, 0),
          {"S1 = π × L × d = π × ", L, " × ", d, " = ", w.Result(r, 0), " m²"});
  }
  // Layered pipes leave here, because the formulas below treat u.T as one thickness on one
  // diameter; 60+60 would be written as a single layer of 120.
  if (!u.layers.empty()) {
    WriteLayers(w, u, r);
    WriteJoints(w, u, r);
    return;
  }
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, r, "绝热层厚度");
  } else {
    const SurfaceTerms surface = Surface(w, u, r.rule);
    w.Add(ResultCaption(r.kind, 1), {"S2 = π × L × ", surface.symbols, " = π × ", L, " × ",
                                     surface.numbers, " = ", w.Result(r, 1), " m²"});
  }
  w.Add(ResultCaption(r.kind, 2),
        {"V = π × L × (d + ", a, "t) × ", a, "t = π × ", L, " × (", d, " + ", a, " × ", t, ") × ",
         a, " × ", t, " = ", w.Result(r, 2), " m³"});
  WriteJoints(w, u, r);
}

// Each item as it was added: the running total rounds to thousandths after
// every item, so what an item adds is its own area rounded to 0.001, and the
// items written add up to the total written.
void WriteNozzles(Writer& w, const Used& u, const Results& r) {
  const std::string t = w.MmAsM(u.T);
  const std::string_view a = Allowance(r.rule);
  int n = 0;
  // Hold the totals before the current item, so that the difference is what the item added.
  // Running areas of 120 and then 185 thousandths show the second item as 0.065 m² and the total
  // as 0.185 m².
  std::int64_t area = 0, volume = 0;
  for (const Used::Nozzle& z : u.nozzles) {
    const std::string item =
        "管口 " + std::to_string(++n) + "（" + w.Plain(z.d) + " × " + w.Plain(z.h) + " mm）";
    const std::string d = w.MmAsM(z.d), h = w.MmAsM(z.h);
    w.Add(item + "增加面积",
          {"s = π × (2.1t + d) × (1.05t + h) = π × (2.1 × ", t, " + ", d, ") × (1.05 × ", t, " + ",
           h, ") = ", w.Thousandths(z.area - area), " m²，累计 ", w.Thousandths(z.area), " m²"});
    w.Add(item + "增加体积", {"v = π × (",  a,
                              "t + d) × (", a,
                              "t + h) × ",  a,
                              "t = π × (",  a,
                              " × ",        t,
                              " + ",        d,
                              ") × (",      a,
                              " × ",        t,
                              " + ",        h,
                              ") × ",       a,
                              " × ",        t,
                              " = ",        w.Thousandths(z.volume - volume),
                              " m³，累计 ", w.Thousandths(z.volume),
                              " m³"});
    area = z.area;
    volume = z.volume;
  }
  // Written even without nozzles, as zero totals, because the vessel's formulas name Sn and Vn.
  w.Add("管口、人孔合计", {"Sn = ", w.Thousandths(area), " m²; Vn = ", w.Thousandths(volume),
                           " m³（各管口的增加量按四舍六入五成双修约到 0.001 后累加）"});
}

// The vessel's formulas; Sn and Vn are the nozzle totals above.
void WriteVessel(Writer& w, const Used& u, const Results& r) {
  WriteUnits(w, u, true);
  const std::string L = w.MmAsM(u.L), d = w.MmAsM(u.D), t = w.MmAsM(u.T), N = w.Plain(u.N);
  const std::string k = w.Plain(r.rule.headFactor);
  const std::string_view a = Allowance(r.rule);
  // The last nozzle's running total is the total of them all; with no nozzles there is no last
  // one, hence the 0.
  const std::string Sn = w.Thousandths(u.nozzles.empty() ? 0 : u.nozzles.back().area);
  const std::string Vn = w.Thousandths(u.nozzles.empty() ? 0 : u.nozzles.back().volume);
  w.Add(ResultCaption(r.kind, 0),
        {"S1 = π × L × d + ", k, " × π × (D / 2000)² × N = π × ", L, " × ", d, " + ", k, " × π × (",
         w.MmAsM(u.D, 2000), ")² × ", N, " = ", w.Result(r, 0), " m²"});
  // Must come before the surface and volume steps, which use the Sn and Vn it introduces.
  WriteNozzles(w, u, r);
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, r, "保温层厚度");
  } else {
    // The edition's wire and felt term goes into the shell part alone. The heads are written with
    // 2.1t + d, and the nozzles come in as the finished sum Sn.
    const SurfaceTerms surface = Surface(w, u, r.rule);
    w.Add(ResultCaption(r.kind, 1), {"S2 = π × L × ",
                                     surface.symbols,
                                     " + ",
                                     k,
                                     " × π × ((2.1t + d) / 2)² × N + Sn = π × ",
                                     L,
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
                                     Sn,
                                     " m² = ",
                                     w.Result(r, 1),
                                     " m²"});
  }
  const std::string at = std::string(a) + " × " + t;
  w.Add(ResultCaption(r.kind, 2), {"V = π × L × (d + ",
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
                                   L,
                                   " × (",
                                   d,
                                   " + ",
                                   at,
                                   ") × ",
                                   at,
                                   " + ",
                                   k,
                                   " × π × ((",
                                   at,
                                   " + ",
                                   d,
                                   ") / 2)² × ",
                                   at,
                                   " × ",
                                   N,
                                   " + ",
                                   Vn,
                                   " m³ = ",
                                   w.Result(r, 2),
                                   " m³"});
}

// Valves, flanges and elbows: each formula is a chain of factors, written in
// the order it is computed.
void WriteFitting(Writer& w, const Used& u, const Results& r) {
  const bool elbow =
      u.fitting == quantities::Fitting::Elbow90 || u.fitting == quantities::Fitting::Elbow45;
  // A valve counts as 2.5 diameters long, a flange as 1.5. For an elbow 1.5d is the radius of the
  // bend, and 2π / B takes its share of a full circle: a quarter with B = 4 for 90°, an eighth
  // with B = 8 for 45°.
  const std::string_view length = u.fitting == quantities::Fitting::Valve ? "2.5" : "1.5";
  // Shown for elbows only; the 8 a valve or flange gets here goes unused.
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
  // Builds the end of a formula in symbols and figures together so that they cannot drift apart.
  // withK matters to elbows only, as valves and flanges take K in every formula. Two 90° elbows
  // give " × K × 2π × N / B" and " × 1.05 × 2π × 2 / 4" for the coated area. The middle texts
  // carry the volume's extra thickness factor.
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
  const auto [areaSymbols, areaNumbers] = tail(true, "", "");
  w.Add(ResultCaption(r.kind, 0), {"S1 = π × d", lengthSymbols, areaSymbols, " = π × ", d,
                                   lengthNumbers, areaNumbers, " = ", w.Result(r, 0), " m²"});
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, r, "绝热层厚度");
  } else {
    // Elbows take K in the coated area but not in the surface or the volume, which is why withK is
    // true above and !elbow here and below.
    const auto [symbols, numbers] = tail(!elbow, "", "");
    w.Add(ResultCaption(r.kind, 1),
          {"S2 = π × (d + 2.1t)", lengthSymbols, symbols, " = π × (", d, " + 2.1 × ", t, ")",
           lengthNumbers, numbers, " = ", w.Result(r, 1), " m²"});
  }
  const std::string allowed = std::string(" × ") + std::string(a) + "t";
  const std::string allowedNumbers = std::string(" × ") + std::string(a) + " × " + t;
  const auto [symbols, numbers] = tail(!elbow, allowed, allowedNumbers);
  w.Add(ResultCaption(r.kind, 2),
        {"V = π × (d + ", a, "t)", lengthSymbols, symbols, " = π × (", d, " + ", a, " × ", t, ")",
         lengthNumbers, numbers, " = ", w.Result(r, 2), " m³"});
}

// A dome roof: the cap's area, and its insulation as a thicker cap.
void WriteDome(Writer& w, const Used& u, const Results& r) {
  w.Add("换算",
        {"r = R / 1000 = ", w.Mm(u.R), " / 1000 = ", w.MmAsM(u.R), "; h = H / 1000 = ", w.Mm(u.H),
         " / 1000 = ", w.MmAsM(u.H), "; t = T / 1000 = ", w.Mm(u.T), " / 1000 = ", w.MmAsM(u.T)});
  const std::string radius = w.MmAsM(u.R), h = w.MmAsM(u.H), t = w.MmAsM(u.T), N = w.Plain(u.N);
  const std::string_view a = Allowance(r.rule);
  w.Add(ResultCaption(r.kind, 0),
        {"S1 = 2π × r × h × N = 2π × ", radius, " × ", h, " × ", N, " = ", w.Result(r, 0), " m²"});
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, r, "绝热层厚度");
  } else {
    // The thickness is added to the rise h alone; the sphere radius stays r.
    w.Add(ResultCaption(r.kind, 1), {"S2 = 2π × r × (h + 2.1t) × N = 2π × ", radius, " × (", h,
                                     " + 2.1 × ", t, ") × ", N, " = ", w.Result(r, 1), " m²"});
  }
  // The area of a cap of rise h plus the allowed thickness, multiplied by that same thickness.
  w.Add(ResultCaption(r.kind, 2), {"V = 2π × r × (h + ",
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
                                   w.Result(r, 2),
                                   " m³"});
}

// A flange turn-up: coated only, so its insulation is none.
void WriteTurnup(Writer& w, const Used& u, const Results& r) {
  w.Add("换算", {"d = D / 1000 = ", w.Mm(u.D), " / 1000 = ", w.MmAsM(u.D),
                 "; w = A / 1000 = ", w.Mm(u.A), " / 1000 = ", w.MmAsM(u.A)});
  const std::string width = w.MmAsM(u.A);
  // The area of a flat ring of width w around a circle of diameter d: π × ((d/2 + w)² − (d/2)²)
  // comes to π × (d + w) × w. With d = 0.2 and w = 0.05 that is about 0.039 m², shown as 0.04.
  w.Add(ResultCaption(r.kind, 0),
        {"S1 = π × (d + w) × w × N = π × (", w.MmAsM(u.D), " + ", width, ") × ", width, " × ",
         w.Plain(u.N), " = ", w.Result(r, 0), " m²"});
  // The surface and volume are still written, so that a turn-up shows three quantities like the
  // other kinds.
  w.Add(ResultCaption(r.kind, 1), {"S2 = ", w.Result(r, 1), " m²（法兰翻边无绝热层，不计）"});
  w.Add(ResultCaption(r.kind, 2), {"V = ", w.Result(r, 2), " m³（法兰翻边无绝热层，不计）"});
}

// A rectangular duct by the 2015 edition's formulas, its perimeter 2(a + b).
void WriteDuct(Writer& w, const Used& u, const Results& r) {
  w.Add("换算",
        {"a = A / 1000 = ", w.Mm(u.A), " / 1000 = ", w.MmAsM(u.A), "; b = B / 1000 = ", w.Mm(u.B),
         " / 1000 = ", w.MmAsM(u.B), "; t = T / 1000 = ", w.Mm(u.T), " / 1000 = ", w.MmAsM(u.T)});
  const std::string p = "2 × (" + w.MmAsM(u.A) + " + " + w.MmAsM(u.B) + ")";
  const std::string L = w.M(u.L), t = w.MmAsM(u.T);
  w.Add(ResultCaption(r.kind, 0),
        {"S1 = 2(a + b) × L = ", p, " × ", L, " = ", w.Result(r, 0), " m²"});
  if (quantities::NoInsulation(u.T)) {
    WriteNoSurface(w, r, "绝热层厚度");
  } else {
    // Insulation of thickness x makes each of the four sides 2x longer, which adds 8x to the
    // perimeter. Sides of 0.5 and 0.3 m with t = 0.05 m give 1.6 + 8 × 1.05 × 0.05 = 2.02 m² per
    // metre of duct.
    w.Add(ResultCaption(r.kind, 1), {"S2 = [2(a + b) + 8 × 1.05t] × L = [", p, " + 8 × 1.05 × ", t,
                                     "] × ", L, " = ", w.Result(r, 1), " m²"});
  }
  // With x = 1.03t, the ring between the outer and inner rectangles is (a + 2x)(b + 2x) − ab,
  // which is [2(a + b) + 4x] × x; hence 4 here against 8 for the surface.
  w.Add(ResultCaption(r.kind, 2),
        {"V = [2(a + b) + 4 × 1.03t] × 1.03t × L = [", p, " + 4 × 1.03 × ", t, "] × 1.03 × ", t,
         " × ", L, " = ", w.Result(r, 2), " m³"});
}

// A diameter given as a DN size, and the outer diameter it stands for.
void WriteNominal(Writer& w, const Used& u, const Rule& rule) {
  const std::string series(PipeSeriesCaption(rule.series));
  const auto size = [&](int dn, Number d) {
    return "DN" + std::to_string(dn) + " → " + w.Mm(d) + "（" + series + "）";
  };
  // A dn of 0 means the diameter was typed in mm and gets no step. For a traced pipe the DN size
  // stands for typedD, as u.D has been widened by then.
  if (u.dn > 0) w.Add("公称直径", {size(u.dn, u.traced ? u.typedD : u.D)});
  if (u.tracingDn > 0) w.Add("伴热管公称直径", {size(u.tracingDn, u.tracingDiameter)});
}

// Each kind writes its formulas in one function.
struct KindSteps {
  Kind kind;
  void (*write)(Writer&, const Used&, const Results&);
};
// A kind without an entry here gets no formula steps and no error, so a new kind must be added.
// Valves, flanges and elbows share one function, which tells them apart by Used::fitting.
constexpr KindSteps kKinds[] = {
    {Kind::Pipe, WritePipe},      {Kind::Vessel, WriteVessel}, {Kind::Valve, WriteFitting},
    {Kind::Flange, WriteFitting}, {Kind::Elbow, WriteFitting}, {Kind::Dome, WriteDome},
    {Kind::Turnup, WriteTurnup},  {Kind::Duct, WriteDuct},
};

}  // namespace

std::string HeadFactorText(quantities::Number headFactor, char decimalSeparator) {
  std::string text = quantities::FormatNumber(headFactor, decimalSeparator);
  // The note depends on the value alone, so a line that types the default factor itself is marked
  // as well.
  if (headFactor == quantities::kHeadFactor) text += "（本程序默认；定额为 1.5）";
  return text;
}

Derivation Derive(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                  const Rule& defaults) {
  // Only views are made, not copies of the texts; they point into the caller's fields for the
  // length of the call.
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  return Derive(layout, views, decimalSeparator, defaults);
}

Derivation Derive(const Layout& layout, std::span<const std::string_view> fields,
                  char decimalSeparator, const Rule& defaults) {
  Derivation out;
  Used used;
  // Passing used makes Compute record the numbers it went through, which the steps below are
  // written from.
  out.results = Compute(layout, fields, decimalSeparator, &used, defaults);
  // A faulty or empty line goes back with its results and no steps, before anything reads a record
  // that may be only partly filled.
  if (out.results.fault || out.results.kind == Kind::None) return out;
  Writer writer(decimalSeparator, out.steps);
  WriteRule(writer, out.results.rule, out.results.kind == Kind::Vessel, decimalSeparator);
  WriteNominal(writer, used, out.results.rule);
  // The formulas with their own figures; a measured one is said after them.
  Results formulas = out.results;
  // A formula has to end in the figure it gives, even where a measured one replaced it. If the
  // volume was measured as 1.20 and the formula gives 1.35, the formula's step ends in 1.35 and
  // the later step states 1.20 in its place. Changing the hundredths is enough, since the
  // functions print the three quantities from those.
  for (std::size_t i = 0; i < 3; ++i) {
    if (formulas.measured[i]) formulas.hundredths[i] = used.formula[i];
  }
  for (const KindSteps& k : kKinds) {
    if (k.kind == out.results.kind) k.write(writer, used, formulas);
  }
  const int note = layout[Column::MeasuredNote];
  // Covers both a layout without this column, where the index is negative, and a line with too few
  // fields to reach it; either way the note is empty.
  const std::string_view noteText =
      note >= 0 && static_cast<std::size_t>(note) < fields.size() ? Trimmed(fields[note]) : "";
  constexpr std::string_view kSymbols[] = {"S1", "S2", "V"};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!out.results.measured[i]) continue;
    const std::string_view unit = i == 2 ? " m³" : " m²";
    // Takes the measured figure from out.results and the replaced one from formulas; the
    // separating mark is written only when there is a note to follow it.
    writer.Add(ResultCaption(out.results.kind, i) + "（实测）",
               {kSymbols[i], " = ", writer.Result(out.results, i), unit, "（实测，代替上式的 ",
                writer.Result(formulas, i), unit, noteText.empty() ? "" : "；", noteText, "）"});
  }
  return out;
}

}  // namespace linelist
