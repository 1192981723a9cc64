#include "linelist/lines/derivation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputHeader.h"

namespace {

using linelist_tests::kHeader;

linelist::Derivation DeriveLine(const std::vector<std::string>& fields, char separator = '.',
                                const linelist::Rule& defaults = {}) {
  return linelist::Derive(linelist::LayoutOf(kHeader), fields, separator, defaults);
}

// The formulas joined one per line, to search in.
std::string Written(const linelist::Derivation& d) {
  std::string out;
  for (const linelist::Step& s : d.steps) out += s.caption + ": " + s.formula + "\n";
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> fields;
  char separator;
  std::vector<std::string> expected;  // substrings of the written formulas
};

const Case kCases[] = {
    {"plain pipe",
     {"pipe", "100", "10", "50"},
     '.',
     {"d = D / 1000 = 100 mm / 1000 = 0.1 m; t = T / 1000 = 50 mm / 1000 = 0.05 m",
      "S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²",
      "S2 = π × L × (d + 2.1t + 0.0082) = π × 10 m × (0.1 m + 2.1 × 0.05 m + 0.0082 m) = 6.70 m²",
      "V = π × L × (d + 1.033t) × 1.033t = π × 10 m × (0.1 m + 1.033 × 0.05 m) × 1.033 × 0.05 m "
      "= 0.25 m³"}},
    // The typed text's number, not its spelling; the decimal comma throughout.
    {"comma separator",
     {"管道", " 57,0 ", "100", "40"},
     ',',
     {"π × 100 m × 0,057 m = 17,91 m²", "= 46,87 m²", "= 1,28 m³"}},
    {"traced pipe, one tracing pipe",
     {"pipe", "100", "10", "50", "", "32", "", "single"},
     '.',
     {"伴热后当量直径（单管或夹角≤90°）: D = D0 + d2 + g = 100 mm + 32 mm + 15 mm = 147 mm",
      "防腐面积（按主管本身直径，当量直径只用于绝热）: S1 = π × L × d0 = π × 10 m × 0.1 m = "
      "3.14 m²",
      "S2 = π × L × (d + 2.1t + 0.0082) = π × 10 m × (0.147 m + 2.1 × 0.05 m + 0.0082 m) = 8.17 "
      "m²"}},
    // Painted on the pipe's own 89 mm: π × 60 × 0.089 = 16.776 (24.32 on 129 mm).
    {"traced pipe, painted on its own diameter",
     {"pipe", "89", "60", "40", "", "25", "15", "single"},
     '.',
     {"= 129 mm", "S1 = π × L × d0 = π × 60 m × 0.089 m = 16.78 m²",
      "π × 60 m × (0.129 m + 2.1 × 0.04 m + 0.0082 m) = 41.70 m²"}},
    {"traced pipe, two wide apart",
     {"pipe", "100", "10", "50", "", "32", "10", "wide"},
     '.',
     {"D = D0 + 1.5 × d2 + g = 100 mm + 1.5 × 32 mm + 10 mm = 158 mm",
      "S1 = π × L × d0 = π × 10 m × 0.1 m = 3.14 m²", "π × 10 m × (0.158 m + 2.1 × 0.05 m"}},
    {"no insulation",
     {"pipe", "100", "10", "0"},
     '.',
     {"S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²", "S2 = 0.00 m²（绝热层厚度为 0，不计）",
      "× 1.033 × 0 m = 0.00 m³"}},
    {"vessel with nozzles",
     {"vessel", "1000", "3000", "50", "1", "", "", "", "500x200;100x150"},
     '.',
     {"L = 筒体长度 / 1000 = 3000 mm / 1000 = 3 m",
      "S1 = π × L × d + 1.6 × π × (D / 2000)² × N = π × 3 m × 1 m + 1.6 × π × (0.5 m)² × 1 = "
      "10.68 m²",
      "管口 1（500 × 200 mm）增加面积: s = π × (2.1t + d) × (1.05t + h) = π × (2.1 × 0.05 m + 0.5 "
      "m) × (1.05 × 0.05 m + 0.2 m) = 0.480 m²，累计 0.480 m²",
      "管口 2（100 × 150 mm）增加体积:", "累计 0.028 m³",
      "管口 2（100 × 150 mm）增加面积: s = π × (2.1t + d) × (1.05t + h) = π × (2.1 × 0.05 m + "
      "0.1 m) × (1.05 × 0.05 m + 0.15 m) = 0.130 m²，累计 0.610 m²",
      "管口、人孔合计: Sn = 0.610 m²; Vn = 0.028 m³（各管口的增加量按四舍六入五成双修约到 0.001 "
      "后累加）",
      "+ 1.6 × π × ((2.1 × 0.05 m + 1 m) / 2)² × 1 + 0.610 m² = 12.64 m²",
      "/ 2)² × 1.033 × 0.05 m × 1 + 0.028 m³ = 0.61 m³"}},
    {"no heads, no nozzles",
     {"设备", "1000", "3000", "50", "0"},
     '.',
     {"计算依据: 定额计算式 2000 年版，封头系数 1.6（本程序默认；定额为 1.5）\n",
      "(0.5 m)² × 0 = 9.42 m²", "Sn = 0.000 m²; Vn = 0.000 m³", "× 0 + 0.000 m² = "}},
    // 2015: no binding wire and felt, an allowance of 3 %.
    {"pipe, 2015 edition",
     {"pipe", "100", "10", "50", "", "", "", "", "", "", "", "2015"},
     '.',
     {"计算依据: 定额计算式 2015 年版\n",
      "S2 = π × L × (d + 2.1t) = π × 10 m × (0.1 m + 2.1 × 0.05 m) = 6.44 m²",
      "V = π × L × (d + 1.03t) × 1.03t = π × 10 m × (0.1 m + 1.03 × 0.05 m) × 1.03 × 0.05 m = "
      "0.25 m³"}},
    {"vessel, 2015 edition, the norm's head factor",
     {"vessel", "1000", "3000", "50", "1", "", "", "", "", "", "", "2015", "1.5"},
     '.',
     {"计算依据: 定额计算式 2015 年版，封头系数 1.5",
      "S1 = π × L × d + 1.5 × π × (D / 2000)² × N = π × 3 m × 1 m + 1.5 × π × (0.5 m)² × 1 = "
      "10.60 m²",
      "S2 = π × L × (d + 2.1t) + 1.5 × π × ((2.1t + d) / 2)² × N + Sn = π × 3 m × (1 m + 2.1 × "
      "0.05 m) + 1.5 × π × ((2.1 × 0.05 m + 1 m) / 2)² × 1 + 0.000 m² = 11.85 m²",
      "V = π × L × (d + 1.03t) × 1.03t + 1.5 × π × ((1.03t + d) / 2)² × 1.03t × N + Vn = "}},
    // The nozzles' allowance follows the edition too.
    {"vessel with a manhole, 2015 edition",
     {"vessel", "1000", "3000", "100", "1", "", "", "", "2000x2000", "", "", "2015"},
     '.',
     {"增加体积: v = π × (1.03t + d) × (1.03t + h) × 1.03t = π × (1.03 × 0.1 m + 2 m) × (1.03 × "
      "0.1 m + 2 m) × 1.03 × 0.1 m = ",
      "Vn = 1.431 m³"}},
    {"valve",
     {"阀门", "219", "", "60", "", "", "", "", "", "4"},
     '.',
     {"K = 1.05\n", "S1 = π × d × 2.5d × K × N = π × 0.219 m × 2.5 × 0.219 m × 1.05 × 4 = 1.58 m²",
      "S2 = π × (d + 2.1t) × 2.5d × K × N = π × (0.219 m + 2.1 × 0.06 m) × 2.5 × 0.219 m × 1.05 "
      "× 4 = 2.49 m²",
      "V = π × (d + 1.033t) × 2.5d × 1.033t × K × N = π × (0.219 m + 1.033 × 0.06 m) × 2.5 × "
      "0.219 m × 1.033 × 0.06 m × 1.05 × 4 = 0.13 m³"}},
    {"flange, 2015 edition",
     {"flange", "1020", "", "100", "", "", "", "", "", "2", "", "2015"},
     '.',
     {"S1 = π × d × 1.5d × K × N = ",
      "V = π × (d + 1.03t) × 1.5d × 1.03t × K × N = π × (1.02 m + "
      "1.03 × 0.1 m) × 1.5 × 1.02 m × 1.03 × 0.1 m × 1.05 × 2 = "
      "1.17 m³"}},
    // The elbow's insulation carries no K.
    {"45° elbow",
     {"弯头", "1020", "", "100", "", "", "", "", "", "3", "45"},
     '.',
     {"B = 8（45° 弯头）",
      "S1 = π × d × 1.5d × K × 2π × N / B = π × 1.02 m × 1.5 × 1.02 m × 1.05 × 2π × 3 / 8 = "
      "12.13 m²",
      "S2 = π × (d + 2.1t) × 1.5d × 2π × N / B = π × (1.02 m + 2.1 × 0.1 m) × 1.5 × 1.02 m × 2π "
      "× 3 / 8 = 13.93 m²",
      "V = π × (d + 1.033t) × 1.5d × 2π × 1.033t × N / B = π × (1.02 m + 1.033 × 0.1 m) × 1.5 × "
      "1.02 m × 2π × 1.033 × 0.1 m × 3 / 8 = 1.31 m³"}},
    {"90° elbow, no insulation",
     {"elbow", "219", "", "0"},
     '.',
     {"B = 4（90° 弯头）", "= 0.37 m²", "S2 = 0.00 m²（绝热层厚度为 0，不计）"}},
    // The tank roof of the formulas document: crown radius 12 m, rise 1.091 m.
    {"dome",
     {"拱顶", "", "", "80", "", "", "", "", "", "", "", "", "", "12000", "1091"},
     '.',
     {"计算依据: 定额计算式 2000 年版\n",
      "r = R / 1000 = 12000 mm / 1000 = 12 m; h = H / 1000 = 1091 mm / 1000 = 1.091 m; t = T / "
      "1000 = 80 mm / 1000 = 0.08 m",
      "S1 = 2π × r × h × N = 2π × 12 m × 1.091 m × 1 = 82.26 m²",
      "S2 = 2π × r × (h + 2.1t) × N = 2π × 12 m × (1.091 m + 2.1 × 0.08 m) × 1 = 94.93 m²",
      "V = 2π × r × (h + 1.033t) × 1.033t × N = 2π × 12 m × (1.091 m + 1.033 × 0.08 m) × 1.033 × "
      "0.08 m × 1 = 7.31 m³"}},
    {"three domes, 2015 edition",
     {"dome", "", "", "80", "", "", "", "", "", "3", "", "2015", "", "12000", "1091"},
     '.',
     {"计算依据: 定额计算式 2015 年版\n", "2π × 12 m × 1.091 m × 3 = 246.78 m²",
      "V = 2π × r × (h + 1.03t) × 1.03t × N = 2π × 12 m × (1.091 m + 1.03 × 0.08 m) × 1.03 × "
      "0.08 m × 3 = 21.87 m³"}},
    {"dome, no insulation",
     {"dome", "", "", "0", "", "", "", "", "", "", "", "", "", "12000", "1091"},
     '.',
     {"= 82.26 m²", "S2 = 0.00 m²（绝热层厚度为 0，不计）", "× 1.033 × 0 m × 1 = 0.00 m³"}},
    {"flange turn-ups",
     {"法兰翻边", "219", "", "", "", "", "", "", "", "4", "", "", "", "", "", "50"},
     '.',
     {"d = D / 1000 = 219 mm / 1000 = 0.219 m; w = A / 1000 = 50 mm / 1000 = 0.05 m",
      "S1 = π × (d + w) × w × N = π × (0.219 m + 0.05 m) × 0.05 m × 4 = 0.17 m²",
      "S2 = 0.00 m²（法兰翻边无绝热层，不计）", "V = 0.00 m³（法兰翻边无绝热层，不计）"}},
};

// The worked pipe in two layers and the worked duct of the 2015 book.
TEST(Derivation, EachLayerAndEachDuctWithItsNumbers) {
  const std::string layers =
      Written(DeriveLine({"pipe", "273", "300", "60+60", "", "", "", "", "", "", "", "2015"}));
  for (const char* part : {
           "第 1 层（60 mm）绝热层体积: d1 = 0.273 m；V1 = π × L × (d1 + 1.03t1) × 1.03t1 = π × "
           "300 m × (0.273 m + 1.03 × 0.06 m) × 1.03 × 0.06 m = 19.50 m³",
           "第 2 层（60 mm）绝热层体积: D′2 = D + 2.1 × δ1 = 273 mm + 2.1 × 60 mm = 399 mm，d2 = "
           "0.399 m；V2 = π × L × (d2 + 1.03t2) × 1.03t2 = π × 300 m × (0.399 m + 1.03 × 0.06 m) "
           "× 1.03 × 0.06 m = 26.84 m³",
           "绝热层外表面积（最外层）: S2 = π × L × (d + 2.1t) = π × 300 m × (0.399 m + 2.1 × 0.06 "
           "m) = 494.80 m²",
           "绝热层体积（各层之和）: V = 19.50 + 26.84 = 46.34 m³",
           "防腐面积: S1 = π × L × d = π × 300 m × 0.273 m = 257.30 m²",
       }) {
    EXPECT_NE(layers.find(part), std::string::npos) << part << "\nin:\n" << layers;
  }
  // Three layers sum those below; the 2000 edition says whose rule it follows.
  const std::string three = Written(DeriveLine({"pipe", "273", "300", "50+40+30"}));
  EXPECT_NE(three.find("D′3 = D + 2.1 × (δ1 + δ2) = 273 mm + 2.1 × (50 mm + 40 mm) = 462 mm"),
            std::string::npos)
      << three;
  EXPECT_NE(three.find("2000 年版未见分层的公式，按同一规则用 2000 年版的系数"), std::string::npos);
  const std::string joints = Written(DeriveLine(
      {"pipe", "108", "100", "50", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "10"}));
  EXPECT_NE(
      joints.find("补口面积（外径≤426 mm，每个补口按 0.4 m 管长计）: Sj = π × d0 × 0.4 m × N = "
                  "π × 0.108 m × 0.4 m × 10 = 1.36 m²"),
      std::string::npos)
      << joints;
  const std::string pair =
      Written(DeriveLine({"pipe", "89", "10", "40", "", "25+32", "", "", "", "", "", ""}));
  EXPECT_NE(
      pair.find("伴热后当量直径（两根规格不同，夹角≤90°，取较大一根）: D = D0 + max(d2, d3) + g "
                "= 89 mm + max(25 mm, 32 mm) + 15 mm = 136 mm"),
      std::string::npos)
      << pair;
  std::vector<std::string> valve = {"valve", "219", "", "60", "", "", "", "", "", "4"};
  valve.resize(kHeader.size());
  valve[19] = "1.9";
  valve[22] = "按厂家样本";
  const std::string measured = Written(DeriveLine(valve));
  EXPECT_NE(measured.find("= 1.58 m²\n"), std::string::npos) << measured;  // the formula's own
  EXPECT_NE(
      measured.find("阀门防腐面积（实测）: S1 = 1.90 m²（实测，代替上式的 1.58 m²；按厂家样本）"),
      std::string::npos)
      << measured;
  const std::string duct = Written(DeriveLine(
      {"duct", "", "10", "30", "", "", "", "", "", "", "", "2015", "", "", "", "", "800", "500"}));
  for (const char* part : {
           "a = A / 1000 = 800 mm / 1000 = 0.8 m; b = B / 1000 = 500 mm / 1000 = 0.5 m; t = T / "
           "1000 = 30 mm / 1000 = 0.03 m",
           "风管防腐面积: S1 = 2(a + b) × L = 2 × (0.8 m + 0.5 m) × 10 m = 26.00 m²",
           "风管绝热层外表面积: S2 = [2(a + b) + 8 × 1.05t] × L = [2 × (0.8 m + 0.5 m) + 8 × 1.05 "
           "× 0.03 m] × 10 m = 28.52 m²",
           "风管绝热层体积: V = [2(a + b) + 4 × 1.03t] × 1.03t × L = [2 × (0.8 m + 0.5 m) + 4 × "
           "1.03 × 0.03 m] × 1.03 × 0.03 m × 10 m = 0.84 m³",
       }) {
    EXPECT_NE(duct.find(part), std::string::npos) << part << "\nin:\n" << duct;
  }
}

TEST(Derivation, WritesTheComputedNumbersAndShownResults) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const linelist::Derivation d = DeriveLine(c.fields, c.separator);
    ASSERT_FALSE(d.results.fault);
    const std::string written = Written(d);
    for (const std::string& part : c.expected)
      EXPECT_NE(written.find(part), std::string::npos) << part << "\nin:\n" << written;
  }
}

// Each result ends its formula with every decimal it is rounded to, under
// the kind's own caption.
TEST(Derivation, EveryResultEndsAFormulaWithItsDecimals) {
  const std::string written =
      Written(DeriveLine({"vessel", "2400", "8000", "80", "2", "", "", "", "600x300"}));
  for (const char* end : {"设备防腐面积: S1 = ", "= 74.80 m²\n", "设备绝热后表面积: S2 = ",
                          "= 82.25 m²\n", "设备绝热后体积: V = ", "= 6.50 m³\n"}) {
    EXPECT_NE(written.find(end), std::string::npos) << end << "\n" << written;
  }
  EXPECT_NE(Written(DeriveLine({"阀门", "219", "", "60", "", "", "", "", "", "4"}))
                .find("阀门防腐面积: S1 = "),
            std::string::npos);
}

// What each item adds is rounded to 0.001 as the running total is, so the
// items written add up to the total written, however many there are.
TEST(Derivation, NozzleItemsAddUpToTheirTotal) {
  std::string items;
  for (int i = 0; i < 40; ++i) {
    items += (i > 0 ? ";" : "") + std::to_string(17 + 37 * i % 900) + "x" +
             std::to_string(101 + 53 * i % 400);
  }
  const linelist::Derivation d =
      DeriveLine({"vessel", "3000", "9000", "75", "2", "", "", "", items});
  // "12.345" at `at` as 12345.
  const auto thousandths = [](const std::string& text, std::size_t at) {
    const std::size_t point = text.find('.', at);
    return std::stol(text.substr(at, point - at)) * 1000 + std::stol(text.substr(point + 1, 3));
  };
  long area = 0, volume = 0, shownArea = -1, shownVolume = -1;
  for (const linelist::Step& s : d.steps) {
    const std::size_t added = s.formula.rfind("= ", s.formula.find("，累计")) + 2;
    if (s.caption.ends_with("增加面积")) area += thousandths(s.formula, added);
    if (s.caption.ends_with("增加体积")) volume += thousandths(s.formula, added);
    if (s.caption == "管口、人孔合计") {
      shownArea = thousandths(s.formula, 5);
      shownVolume = thousandths(s.formula, s.formula.find("Vn = ") + 5);
    }
  }
  EXPECT_GT(area, 0);
  EXPECT_EQ(area, shownArea);
  EXPECT_EQ(volume, shownVolume);
}

// A line that leaves its rule empty follows the list's, and says which.
TEST(Derivation, TheListsRuleNamedOnLinesThatLeaveTheirsEmpty) {
  const linelist::Rule norm{quantities::Edition::E2015, 1.5L};
  const std::string written = Written(DeriveLine({"vessel", "1000", "3000", "50", "1"}, '.', norm));
  EXPECT_NE(written.find("定额计算式 2015 年版，封头系数 1.5\n"), std::string::npos) << written;
  EXPECT_NE(written.find("= 11.85 m²"), std::string::npos) << written;
  const std::string own = Written(DeriveLine(
      {"vessel", "1000", "3000", "50", "1", "", "", "", "", "", "", "2000", "1.6"}, '.', norm));
  EXPECT_NE(own.find("定额计算式 2000 年版，封头系数 1.6（本程序默认；定额为 1.5）\n"),
            std::string::npos)
      << own;
  EXPECT_NE(own.find("= 12.03 m²"), std::string::npos) << own;
}

TEST(Derivation, ALineThatFailsHasItsErrorAndNoFormulas) {
  const linelist::Derivation bad = DeriveLine({"vessel", "1000", "3000", "5o"});
  ASSERT_TRUE(bad.results.fault);
  EXPECT_EQ(bad.results.fault->column, "thickness");
  EXPECT_TRUE(bad.steps.empty());
  EXPECT_TRUE(DeriveLine({"", "", "", ""}).steps.empty());
}

}  // namespace
