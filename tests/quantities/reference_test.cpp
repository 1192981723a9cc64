#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "quantities/quantities.h"
#include "quantities/shown.h"

// Compares the library with reference/reference.txt, written by
// reference/make_reference.py from exact rational arithmetic.
namespace quantities {
namespace {

Number N(const std::string& text) {
  return ParseNumber(text, '.');
}
std::string Shown(Number x) {
  return FormatNumber(ScaledRound(x, 100), '.');
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Computed(const std::vector<std::string>& in) {
  const std::string& kind = in[0];
  Number a, b, c;
  if (kind == "pipe") {
    PipeQuantities(N(in[1]), N(in[2]), N(in[3]), a, b, c);
    return Shown(a) + " " + Shown(b) + " " + Shown(c);
  }
  if (kind == "vessel") {
    VesselQuantities(N(in[1]), N(in[2]), N(in[3]), N(in[4]), a, b, c);
    return Shown(a) + " " + Shown(b) + " " + Shown(c);
  }
  if (kind == "traced") {
    const auto arrangement = in[4] == "wide" ? Arrangement::Wide : Arrangement::Single;
    return FormatNumber(TracedPipeDiameter(N(in[1]), N(in[2]), N(in[3]), arrangement), '.');
  }
  if (kind == "format") return FormatNumber(N(in[1]), '.');
  return "unknown kind " + kind;
}

// The exact value as reference.txt writes it: n p e is n * 2^e, n of 64 bits.
std::string Bits(Number x) {
  if (x == 0) return "0";
  int e;
  const Number m = std::frexp(std::fabs(x), &e);
  const auto n = static_cast<unsigned long long>(std::ldexp(m, 64));
  return (x < 0 ? "-" : "") + std::to_string(n) + "p" + std::to_string(e - 64);
}

// "norm EDITION KIND inputs": the edition-aware formulas; a vessel's head
// factor comes last. Shown and unrounded results; a turn-up has only its area.
std::string ComputedByNorm(const std::vector<std::string>& in) {
  const Edition edition = in[1] == "2015" ? Edition::E2015 : Edition::E2000;
  const std::string& kind = in[2];
  Number a, b, c;
  if (kind == "layers") {
    // "D L T1+T2+… base": each layer's diameter, then S1, S2 and each volume.
    std::vector<Layer> layers;
    std::istringstream thicknesses(in[5]);
    for (std::string t; std::getline(thicknesses, t, '+');) layers.push_back({N(t)});
    const LayerBase base = in[6] == "outer" ? LayerBase::Outer : LayerBase::Allowed;
    LayeredPipeQuantities(N(in[3]), N(in[3]), N(in[4]), layers, edition, base, a, b);
    std::string diameters, shown = Shown(a) + " " + Shown(b), bits = Bits(a) + " " + Bits(b);
    for (const Layer& layer : layers) {
      diameters += FormatNumber(layer.D, '.') + " ";
      shown += " " + Shown(layer.V);
      bits += " " + Bits(layer.V);
    }
    return diameters + shown + " = " + bits;
  }
  if (kind == "joints") {
    a = JointArea(N(in[3]), N(in[4]));
    return Shown(a) + " = " + Bits(a);
  }
  if (kind == "turnup") {
    a = TurnupArea(N(in[3]), N(in[4]), N(in[5]));
    return Shown(a) + " = " + Bits(a);
  }
  if (kind == "duct") {
    // "A B L T".
    DuctQuantities(N(in[3]), N(in[4]), N(in[5]), N(in[6]), a, b, c);
  } else if (kind == "dome") {
    DomeQuantities(N(in[3]), N(in[4]), N(in[5]), N(in[6]), edition, a, b, c);
  } else if (kind == "pipe") {
    PipeQuantities(N(in[3]), N(in[4]), N(in[5]), edition, a, b, c);
  } else if (kind == "vessel") {
    VesselQuantities(N(in[3]), N(in[4]), N(in[5]), N(in[6]), edition, N(in[7]), a, b, c);
  } else {
    const std::map<std::string, Fitting> fittings = {{"valve", Fitting::Valve},
                                                     {"flange", Fitting::Flange},
                                                     {"elbow90", Fitting::Elbow90},
                                                     {"elbow45", Fitting::Elbow45}};
    if (!fittings.contains(kind)) return "unknown kind " + kind;
    FittingQuantities(fittings.at(kind), N(in[3]), N(in[4]), N(in[5]), edition, a, b, c);
  }
  return Shown(a) + " " + Shown(b) + " " + Shown(c) + " = " + Bits(a) + " " + Bits(b) + " " +
         Bits(c);
}

// Nozzle lines hold a sequence: each item with its shown results and totals.
std::string ComputedNozzles(const std::string& thickness, Edition edition,
                            const std::vector<std::string>& items) {
  std::string area = "0", volume = "0", out;
  for (const std::string& item : items) {
    const auto x = item.find('x');
    const auto eq = item.find('=');
    Number s, v;
    NozzleAddition(N(item.substr(0, x)), N(item.substr(x + 1, eq - x - 1)), N(thickness), edition,
                   s, v);
    const std::string shownS = FormatNumber(s, '.'), shownV = FormatNumber(v, '.');
    area = AdvanceTotal(area, shownS, '.');
    volume = AdvanceTotal(volume, shownV, '.');
    if (!out.empty()) out += ' ';
    out += item.substr(0, eq + 1) + shownS + "," + shownV + "," + area + "," + volume;
  }
  return out;
}

TEST(Reference, EveryShownTextAgreesWithExactArithmetic) {
  std::ifstream file(TARVALIN_REFERENCE);
  ASSERT_TRUE(file) << TARVALIN_REFERENCE;
  int checked = 0;
  for (std::string line; std::getline(file, line);) {
    const auto bar = line.find(" | ");
    ASSERT_NE(bar, std::string::npos) << line;
    const auto in = Words(line.substr(0, bar));
    const std::string expected = line.substr(bar + 3);
    SCOPED_TRACE(line);
    if (in[0] == "nozzles") {
      // "nozzles T [2015]": the items of a vessel of that edition.
      const Edition edition = in.size() > 2 && in[2] == "2015" ? Edition::E2015 : Edition::E2000;
      ASSERT_EQ(ComputedNozzles(in[1], edition, Words(expected)), expected);
    } else if (in[0] == "norm") {
      ASSERT_EQ(ComputedByNorm(in), expected);
    } else {
      ASSERT_EQ(Computed(in), expected);
    }
    ++checked;
  }
  EXPECT_GT(checked, 14000);
}

}  // namespace
}  // namespace quantities
