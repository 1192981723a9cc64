#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "quantities/quantities.h"
#include "quantities/shown.h"

namespace quantities {
namespace {

Number N(const char* text) {
  return ParseNumber(text, '.');
}
std::string Shown(Number x) {
  return FormatNumber(ScaledRound(x, 100), '.');
}

TEST(PipeQuantities, ShownValues) {
  struct Case {
    const char *D, *L, *T, *S1, *S2, *V;
  } cases[] = {
      {"100", "10", "50", "3.14", "6.7", "0.25"},
      {"57", "100", "40", "17.91", "46.87", "1.28"},
      {"219", "25.5", "60", "17.54", "28.3", "1.4"},
      {"100", "10", "0", "3.14", "3.4", "0"},
      {"100", "-10", "50", "-3.14", "-6.7", "-0.25"},
      {"0", "0", "0", "0", "0", "0"},
      {"1E10", "1E3", "1", "31415926535.9", "31415926568.26", "32452652.11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.D) + " " + c.L + " " + c.T);
    Number s1, s2, v;
    PipeQuantities(N(c.D), N(c.L), N(c.T), s1, s2, v);
    EXPECT_EQ(Shown(s1), c.S1);
    EXPECT_EQ(Shown(s2), c.S2);
    EXPECT_EQ(Shown(v), c.V);
  }
}

TEST(VesselQuantities, ShownValues) {
  struct Case {
    const char *D, *L, *T, *heads, *S1, *S2, *V;
  } cases[] = {
      {"1000", "3000", "50", "1", "10.68", "12.03", "0.58"},
      {"2000", "5000", "80", "2", "41.47", "46", "3.6"},
      {"1600", "4200", "0", "2", "27.55", "27.65", "0"},
      // No heads leaves the shell alone: the pipe formulas with L in mm.
      {"1000", "10000", "50", "0", "31.42", "34.97", "1.71"},
      {"1000", "3000", "50", "0.5", "10.05", "11.26", "0.55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.D) + " " + c.L + " " + c.T + " " + c.heads);
    Number s1, s2, v;
    VesselQuantities(N(c.D), N(c.L), N(c.T), N(c.heads), s1, s2, v);
    EXPECT_EQ(Shown(s1), c.S1);
    EXPECT_EQ(Shown(s2), c.S2);
    EXPECT_EQ(Shown(v), c.V);
  }
  // With no heads the shell is a pipe of length L / 1000 m.
  Number vs1, vs2, vv, ps1, ps2, pv;
  VesselQuantities(N("273"), N("6000"), N("45"), 0, vs1, vs2, vv);
  PipeQuantities(N("273"), N("6"), N("45"), ps1, ps2, pv);
  EXPECT_EQ(Shown(vs1), Shown(ps1));
  EXPECT_EQ(Shown(vs2), Shown(ps2));
  EXPECT_EQ(Shown(vv), Shown(pv));
}

// The head factor and the edition, on the vessels above: the program's 1.6
// against the norm's printed 1.5; 2015 drops 0.0082 m from the shell surface
// and lowers the allowance to 3 %.
TEST(VesselQuantities, HeadFactorAndEdition) {
  struct Case {
    Edition edition;
    const char *D, *L, *T, *heads, *factor, *S1, *S2, *V;
  } cases[] = {
      {Edition::E2000, "1000", "3000", "50", "1", "1.6", "10.68", "12.03", "0.58"},
      {Edition::E2000, "1000", "3000", "50", "1", "1.5", "10.6", "11.93", "0.58"},
      {Edition::E2015, "1000", "3000", "50", "1", "1.6", "10.68", "11.95", "0.58"},
      {Edition::E2015, "1000", "3000", "50", "1", "1.5", "10.6", "11.85", "0.58"},
      {Edition::E2000, "2000", "5000", "80", "2", "1.6", "41.47", "46", "3.6"},
      {Edition::E2000, "2000", "5000", "80", "2", "1.5", "40.84", "45.26", "3.55"},
      {Edition::E2015, "2000", "5000", "80", "2", "1.5", "40.84", "45.13", "3.54"},
      {Edition::E2015, "1600", "4200", "0", "2", "1.5", "27.14", "27.14", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.D) + " " + c.L + " " + c.T + " " + c.heads + " x" + c.factor +
                 (c.edition == Edition::E2015 ? " 2015" : " 2000"));
    Number s1, s2, v;
    VesselQuantities(N(c.D), N(c.L), N(c.T), N(c.heads), c.edition, N(c.factor), s1, s2, v);
    EXPECT_EQ(Shown(s1), c.S1);
    EXPECT_EQ(Shown(s2), c.S2);
    EXPECT_EQ(Shown(v), c.V);
  }
}

TEST(PipeQuantities, Edition2015) {
  Number s1, s2, v;
  PipeQuantities(N("57"), N("100"), N("40"), Edition::E2015, s1, s2, v);
  EXPECT_EQ(Shown(s1), "17.91");
  EXPECT_EQ(Shown(s2), "44.3");  // 46.87 in 2000
  EXPECT_EQ(Shown(v), "1.27");   // 1.28 in 2000
}

TEST(FittingQuantities, KindsAnglesAndEditions) {
  struct Case {
    Fitting fitting;
    Edition edition;
    const char *D, *T, *count, *S1, *S2, *V;
  } cases[] = {
      {Fitting::Valve, Edition::E2000, "1020", "100", "1", "8.58", "10.35", "0.98"},
      {Fitting::Valve, Edition::E2015, "1020", "100", "1", "8.58", "10.35", "0.97"},
      {Fitting::Flange, Edition::E2000, "1020", "100", "1", "5.15", "6.21", "0.59"},
      {Fitting::Flange, Edition::E2015, "1020", "100", "1", "5.15", "6.21", "0.58"},
      {Fitting::Elbow90, Edition::E2000, "1020", "100", "1", "8.09", "9.29", "0.88"},
      {Fitting::Elbow90, Edition::E2015, "1020", "100", "1", "8.09", "9.29", "0.87"},
      {Fitting::Elbow45, Edition::E2000, "1020", "100", "1", "4.04", "4.64", "0.44"},
      {Fitting::Valve, Edition::E2000, "219", "60", "4", "1.58", "2.49", "0.13"},
      {Fitting::Flange, Edition::E2015, "219", "60", "4", "0.95", "1.5", "0.08"},
      {Fitting::Elbow45, Edition::E2015, "219", "60", "4", "0.75", "1.12", "0.06"},
      // The elbow's anti-corrosion area carries K = 1.05, its insulation does not.
      {Fitting::Elbow90, Edition::E2000, "219", "0", "1", "0.37", "0.36", "0"},
      {Fitting::Valve, Edition::E2000, "219", "60", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.fitting)) + " " + c.D + " " + c.T + " " +
                 c.count + (c.edition == Edition::E2015 ? " 2015" : " 2000"));
    Number s1, s2, v;
    FittingQuantities(c.fitting, N(c.D), N(c.T), N(c.count), c.edition, s1, s2, v);
    EXPECT_EQ(Shown(s1), c.S1);
    EXPECT_EQ(Shown(s2), c.S2);
    EXPECT_EQ(Shown(v), c.V);
  }
}

// The worked checks of the 2015 book: two layers of 60 mm on a 273 mm pipe,
// 300 m; the outer surface is that of one 120 mm layer.
TEST(LayeredPipeQuantities, WorkedPipeInBothBasesAndEditions) {
  struct Case {
    Edition edition;
    LayerBase base;
    const char *D2, *S1, *S2, *V1, *V2;
  } cases[] = {
      {Edition::E2015, LayerBase::Allowed, "399", "257.3", "494.8", "19.5", "26.84"},
      // The inner layer's outer diameter as the pipe's: 273 + 2 × 60.
      {Edition::E2015, LayerBase::Outer, "393", "257.3", "489.15", "19.5", "26.49"},
      {Edition::E2000, LayerBase::Allowed, "399", "257.3", "502.53", "19.57", "26.93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.D2) + (c.edition == Edition::E2015 ? " 2015" : " 2000"));
    Layer layers[] = {{N("60")}, {N("60")}};
    Number s1, s2;
    LayeredPipeQuantities(273, 273, 300, layers, c.edition, c.base, s1, s2);
    EXPECT_EQ(FormatNumber(layers[0].D, '.'), "273");
    EXPECT_EQ(FormatNumber(layers[1].D, '.'), c.D2);
    EXPECT_EQ(Shown(s1), c.S1);
    EXPECT_EQ(Shown(s2), c.S2);
    EXPECT_EQ(Shown(layers[0].V), c.V1);
    EXPECT_EQ(Shown(layers[1].V), c.V2);
  }
  // One 120 mm layer has the same outer surface; unequal layers sum those below.
  Number s1, s2, v;
  PipeQuantities(273, 300, 120, Edition::E2015, s1, s2, v);
  EXPECT_EQ(Shown(s2), "494.8");
  Layer three[] = {{N("50")}, {N("40")}, {N("30")}};
  LayeredPipeQuantities(273, 273, 300, three, Edition::E2015, LayerBase::Allowed, s1, s2);
  EXPECT_EQ(FormatNumber(three[2].D, '.'), "462");  // 273 + 2.1 × (50 + 40)
  EXPECT_EQ(Shown(s2), "494.8");
}

// 400 mm of pipe per joint up to 426 mm outer diameter, 600 mm above.
TEST(JointArea, WorkedPipeAndBothSidesOf426) {
  EXPECT_EQ(Shown(JointArea(108, 10)), "1.36");
  EXPECT_EQ(Shown(JointArea(426, 10)), "5.35");         // π × 0.426 × 0.4 × 10
  EXPECT_EQ(Shown(JointArea(N("426.1"), 10)), "8.03");  // π × 0.4261 × 0.6 × 10
  EXPECT_EQ(Shown(JointArea(108, 0)), "0");
}

TEST(DuctQuantities, WorkedDuct) {
  Number s1, s2, v;
  DuctQuantities(800, 500, 10, 30, s1, s2, v);
  EXPECT_EQ(Shown(s1), "26");  // 2 × (0.8 + 0.5) × 10, painted
  EXPECT_EQ(Shown(s2), "28.52");
  EXPECT_EQ(Shown(v), "0.84");
  DuctQuantities(800, 500, 10, 0, s1, s2, v);
  EXPECT_EQ(Shown(s2), "26");
  EXPECT_EQ(Shown(v), "0");
}

TEST(TracedPipeDiameter, SingleAndWide) {
  EXPECT_EQ(FormatNumber(TracedPipeDiameter(57, 25, 15, Arrangement::Single), '.'), "97");
  EXPECT_EQ(FormatNumber(TracedPipeDiameter(57, 25, 15, Arrangement::Wide), '.'), "109.5");
  EXPECT_EQ(FormatNumber(TracedPipeDiameter(57, 25, 0, Arrangement::Single), '.'), "82");
  EXPECT_EQ(FormatNumber(TracedPipeDiameter(57, 25, 0, Arrangement::Wide), '.'), "94.5");
  // Fed back in, the rule widens again.
  const Number once = TracedPipeDiameter(57, 25, 15, Arrangement::Single);
  EXPECT_EQ(FormatNumber(TracedPipeDiameter(once, 25, 15, Arrangement::Single), '.'), "137");
  // Shown unrounded: fractions of the inputs carry through.
  EXPECT_EQ(FormatNumber(TracedPipeDiameter(N("57.1"), N("0.3"), N("15"), Arrangement::Wide), '.'),
            "72.55");
}

TEST(NozzleAddition, ItemsAndRunningTotals) {
  struct Case {
    const char *d, *h, *S, *V, *areaTotal, *volumeTotal;
  } cases[] = {
      {"500", "200", "0.479917547744011", "0.0225258275923763", "0.48", "0.023"},
      {"100", "150", "0.130415365032146", "0.00496204661143645", "0.61", "0.028"},
  };
  std::string areaTotal = "0";
  std::string volumeTotal = "0";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.d) + "x" + c.h);
    Number s, v;
    NozzleAddition(N(c.d), N(c.h), 50, s, v);
    const std::string shownS = FormatNumber(s, '.');
    const std::string shownV = FormatNumber(v, '.');
    EXPECT_EQ(shownS, c.S);
    EXPECT_EQ(shownV, c.V);
    areaTotal = AdvanceTotal(areaTotal, shownS, '.');
    volumeTotal = AdvanceTotal(volumeTotal, shownV, '.');
    EXPECT_EQ(areaTotal, c.areaTotal);
    EXPECT_EQ(volumeTotal, c.volumeTotal);
  }
  Number s, v;
  NozzleAddition(500, 200, 0, s, v);
  EXPECT_EQ(FormatNumber(s, '.'), "0.314159265358979");
  EXPECT_EQ(FormatNumber(v, '.'), "0");
}

TEST(Formulas, OverflowIsReportedNotShown) {
  Number a, b, c;
  EXPECT_EQ(ErrorOf([&] { PipeQuantities(1e4000L, 1e4000L, 0, a, b, c); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { PipeQuantities(1, 1, -1e4931L, a, b, c); }), "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { VesselQuantities(1e4000L, 1, 1, 1, a, b, c); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { TracedPipeDiameter(1e4932L, 1e4932L, 0, Arrangement::Single); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { NozzleAddition(1e4000L, 1e4000L, 1, a, b); }), "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { VesselQuantities(1e6L, 1, 1, 1, Edition::E2015, 1e4932L, a, b, c); }),
            "Floating point overflow");
  for (Fitting f : {Fitting::Valve, Fitting::Flange, Fitting::Elbow90, Fitting::Elbow45}) {
    EXPECT_EQ(ErrorOf([&] { FittingQuantities(f, 1e2470L, 1, 1, Edition::E2000, a, b, c); }),
              "Floating point overflow");
    EXPECT_EQ(ErrorOf([&] { FittingQuantities(f, 1e6L, 1, 1e4932L, Edition::E2015, a, b, c); }),
              "Floating point overflow");
  }
  EXPECT_EQ(ErrorOf([&] { DomeQuantities(1e2470L, 1e2470L, 0, 1, Edition::E2000, a, b, c); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { DomeQuantities(1e6L, 1e3L, 1e4932L, 1, Edition::E2015, a, b, c); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([] { TurnupArea(1e4932L, 1e4932L, 1); }), "Floating point overflow");
  EXPECT_EQ(ErrorOf([&] { DuctQuantities(1e4932L, 1e4932L, 1e4L, 1, a, b, c); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([] { JointArea(1e4932L, 1e4932L); }), "Floating point overflow");
  EXPECT_EQ(ErrorOf([] { LayerDiameter(1, 1e4932L, LayerBase::Allowed); }),
            "Floating point overflow");
  // Large but finite results fail only when rounded for display.
  EXPECT_EQ(ErrorOf([&] { PipeQuantities(1e20L, 1, 0, a, b, c); }), "(no error)");
  EXPECT_EQ(ErrorOf([&] { ScaledRound(a, 100); }), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf([] { AdvanceTotal("1E4932", "1E4932", '.'); }), "Floating point overflow");
}

// What a page writes, field by field: the exact hundredths and their texts.
std::vector<std::string> PageWrites(Number S1, Number S2, Number V, Number T,
                                    const NozzleTotals* nozzles) {
  std::vector<std::string> writes;
  try {
    ShowPageResults(S1, S2, V, T, nozzles, ',', [&](PageResult which, const ShownResult& r) {
      writes.push_back(std::to_string(static_cast<int>(which)) + "=" +
                       std::to_string(r.hundredths) + ":" + r.text);
    });
  } catch (const Error& e) {
    writes.push_back(e.what());
  }
  return writes;
}

TEST(Shown, PagesAddTheNozzleTotalsThenApplyTheZeroThicknessRule) {
  using W = std::vector<std::string>;
  const NozzleTotals nozzles{"0,61", "0,028"};
  EXPECT_EQ(PageWrites(3.14159L, 6.7L, 0.2549L, 50, nullptr),
            (W{"0=314:3,14", "1=670:6,7", "2=25:0,25"}));
  EXPECT_EQ(PageWrites(10.0L, 12.0L, 0.58L, 50, &nozzles),
            (W{"0=1000:10", "1=1261:12,61", "2=61:0,61"}));
  EXPECT_EQ(PageWrites(10.0L, 12.0L, 0.0L, 0, &nozzles),
            (W{"0=1000:10", "1=1261:12,61", "2=3:0,03", "1=0:0"}));
  // A result that cannot be shown stops the page where it stands.
  EXPECT_EQ(PageWrites(1, 1e19L, 1, 0, nullptr), (W{"0=100:1", kInvalidOperation}));
  const NozzleTotals bad{"0,61", "x"};
  EXPECT_EQ(PageWrites(1, 1, 1, 1, &bad),
            (W{"0=100:1", "1=161:1,61", "'x' is not a valid floating point value"}));
}

TEST(Shown, ZeroThicknessIsTheNumberNotTheText) {
  for (const char* text : {"0", "0.0", "00", " 0", "-0", "0E5", "."}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(NoInsulation(N(text)));
  }
  EXPECT_FALSE(NoInsulation(N("0.001")));
  EXPECT_FALSE(NoInsulation(N("1E-4000")));
}

}  // namespace
}  // namespace quantities

namespace quantities {
namespace {

// The shown texts take a shortcut past the binary-to-decimal conversion; it
// must give exactly what formatting the rounded value gives.
TEST(Shown, MatchesFormattingTheRoundedValue) {
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int run = 0; run < 20000; ++run) {
    const int k = run % 2 == 0 ? 100 : 1000;
    Number x = static_cast<Number>(mantissa(random)) *
               std::pow(10.0L, static_cast<int>(random() % 23) - 5);
    if (run % 3 == 0) x = -x;
    if (run % 7 == 0) x = std::nearbyint(x * k) / k;  // already on the grid
    Number rounded;
    try {
      rounded = ScaledRound(x, k);
    } catch (const Error&) {
      continue;  // beyond 64 bits: both raise, checked elsewhere
    }
    const std::string expected = FormatNumber(rounded, ',');
    SCOPED_TRACE(expected);
    if (k == 100) {
      ASSERT_EQ(ShownHundredths(x, ','), expected);
    } else {
      ASSERT_EQ(AdvanceTotal(FormatNumber(x, ','), "0", ','),
                FormatNumber(ScaledRound(ParseNumber(FormatNumber(x, ','), ','), k), ','));
    }
  }
  for (Number edge : {9999999999999999.99L, 10000000000000000.0L, 92233720368547758.07L,
                      -92233720368547758.08L, 0.005L, 0.015L, 999999999999999.995L}) {
    SCOPED_TRACE(FormatNumber(edge, '.'));
    EXPECT_EQ(ShownHundredths(edge, '.'), FormatNumber(ScaledRound(edge, 100), '.'));
  }
}

// A result's shown value is what its text reads back as, bit for bit, in
// fixed and scientific layout, where the fifteen digits need a full
// conversion, and for whatever cannot be shown.
TEST(Shown, ValueIsTheTextReadBack) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::vector<Number> values = {0.0L,     -0.0L,  1.0L,    0.1L,    1234.5L, 99.99999999999999L,
                                0.00012L, 1e-12L, 1.5e20L, 2.5e47L, 7e-300L, -3.25L};
  for (int run = 0; run < 200000; ++run) {
    const Number x = static_cast<Number>(mantissa(random)) *
                     std::pow(10.0L, static_cast<int>(random() % 60) - 20);
    values.push_back(run % 7 == 0 ? -x : x);
  }
  for (const Number x : values) {
    const std::string text = FormatNumber(x, '.');
    SCOPED_TRACE(text);
    const Number read = ParseNumber(text, '.');
    const Number shown = ShownValue(x);
    ASSERT_EQ(std::memcmp(&read, &shown, 10), 0);
  }
  EXPECT_EQ(ErrorOf([] { ShownValue(std::numeric_limits<Number>::infinity()); }),
            "Floating point overflow");
  EXPECT_EQ(ErrorOf([] { ShownValue(std::numeric_limits<Number>::quiet_NaN()); }),
            "Invalid floating point operation");
}

// A running total kept as whole thousandths advances exactly as its text
// would, also where the text no longer holds every digit (16 or more).
TEST(Shown, ThousandthsAdvanceAsTheirTexts) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int run = 0; run < 20000; ++run) {
    std::int64_t total = static_cast<std::int64_t>(random() % 1'000'000'000'000'000'000);
    for (int cut = static_cast<int>(random() % 19); cut > 0; --cut) total /= 10;
    if (run % 3 == 0) total = -total;
    const Number x = static_cast<Number>(mantissa(random)) *
                     std::pow(10.0L, static_cast<int>(random() % 20) - 4);
    const std::string item = FormatNumber(run % 5 == 0 ? -x : x, ',');
    SCOPED_TRACE(std::to_string(total) + " + " + item);
    std::string expected;
    try {
      expected = AdvanceTotal(FormatThousandths(total, ','), item, ',');
    } catch (const Error& e) {
      ASSERT_EQ(ErrorOf([&] { AdvanceThousandths(total, item, ','); }), e.what());
      continue;
    }
    ASSERT_EQ(FormatThousandths(AdvanceThousandths(total, item, ','), ','), expected);
  }
}

}  // namespace
}  // namespace quantities
