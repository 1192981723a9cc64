#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "quantities/number_layout.h"
#include "quantities/quantities.h"
#include "quantities/shown.h"

namespace quantities {
namespace {

bool SameBits(Number a, Number b) {
  return std::memcmp(&a, &b, 10) == 0;
}

TEST(ParseNumber, AcceptsTheWrittenForms) {
  struct Case {
    const char* text;
    Number value;
  } cases[] = {
      {"12.5", 12.5L},
      {"  12.5  ", 12.5L},
      {".", 0},
      {"-.5", -0.5L},
      {"+3", 3},
      {"1e3", 1000},
      {"1E", 1},
      {"1E+", 1},
      {"2.5e-2", 0.025L},
      {"0.1", 0.1L},
      {"007", 7},
      {"5.", 5},
      {"1E4932", 1e4932L},
      {"0E499", 0},
      {"1E0000000000000000000001", 10},
      {"1234567890123456789", 1234567890123456789.0L},
      {"0.000000000000000000000000001", 1e-27L},
      // Past 19 digits each further one is added in the extended type.
      {"99999999999999999999", 0xa.d78ebc5ac62p+63L},
      {"18446744073709551617", 0x1p64L},
      {"1844674407370955161.5", 0xc.cccccccccccccccp+57L},
      {"0.12345678901234567890123456789", 0xf.cd6e9ba37b2f8e1p-7L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(SameBits(ParseNumber(c.text, '.'), c.value)) << ParseNumber(c.text, '.');
  }
  EXPECT_TRUE(std::signbit(ParseNumber("-0", '.')));
  EXPECT_EQ(ParseNumber("12,5", ','), 12.5L);
}

TEST(ParseNumber, RejectsWithTheTextAsItStood) {
  const char* texts[] = {"", "-", "+", "12,5", " \t1", "1\t", "1 2", "1.2.3", "E5", "e", "INF",
                         "NAN", "inf", "0x10", "1,000", "1e5x", "--1", "1-", "1E4933", "1E+-2",
                         // The power of ten overflows before it divides.
                         "1e-4940", "１２", "12 .5",
                         // Exponent digits are read only while the exponent is below 500.
                         "1e5000", "0.5e5000", "1E-5000", "0E99999", "1e50000000"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { ParseNumber(text, '.'); }),
              "'" + std::string(text) + "' is not a valid floating point value");
  }
  // A mantissa or power that overflows while parsing is not a number either.
  const std::string longMantissa(5000, '9');
  EXPECT_EQ(ErrorOf([&] { ParseNumber(longMantissa, '.'); }),
            "'" + longMantissa + "' is not a valid floating point value");
  const std::string tiny = "0." + std::string(9000, '0') + "1";
  EXPECT_NE(ErrorOf([&] { ParseNumber(tiny, '.'); }), "(no error)");
}

// Within 19 digits and a scale of at most 27 the result must be the nearest
// extended value, exactly what a correctly rounding strtold gives.
TEST(ParseNumber, AgreesWithStrtoldOnRandomShortDecimals) {
  std::mt19937_64 random(20261215);
  for (int run = 0; run < 20000; ++run) {
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string mantissa;
    for (int i = 0; i < digits; ++i) mantissa += static_cast<char>('0' + random() % 10);
    const int fraction = static_cast<int>(random() % (digits + 1));
    std::string text = mantissa.substr(0, digits - fraction);
    if (fraction > 0) text += "." + mantissa.substr(digits - fraction);
    const int exponent = static_cast<int>(random() % 55) - 27 + fraction;
    if (random() % 2)
      text += "e" + std::to_string(exponent);
    else if (fraction == 0 && exponent != 0)
      text += "E" + std::to_string(exponent);
    if (random() % 4 == 0) text = "-" + text;
    SCOPED_TRACE(text);
    ASSERT_TRUE(SameBits(ParseNumber(text, '.'), std::strtold(text.c_str(), nullptr)));
  }
}

TEST(FormatNumber, GeneralFormatWithFifteenDigits) {
  struct Case {
    Number value;
    const char* shown;
  } cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {15, "15"},
      {3.14L, "3.14"},
      {-2.5L, "-2.5"},
      {0.0001L, "0.0001"},
      {0.00012345L, "0.00012345"},
      {0.00001L, "1E-5"},
      {-0.000015L, "-1.5E-5"},
      {999999999999999.0L, "999999999999999"},
      {1e15L, "1E15"},
      {123456789012345678.0L, "1.23456789012346E17"},
      {1e4932L, "1E4932"},
      {0.1L * 3, "0.3"},
      {2.0L / 3, "0.666666666666667"},
      // 16 nines carry into a new leading digit and, here, into scientific form.
      {9.999999999999999L, "10"},
      {999999999999999.9L, "1E15"},
      // The 16th digit decides after rounding to 18 digits, not the exact value.
      {0.1234567890123455L, "0.123456789012346"},
      {0.479917547744011L, "0.479917547744011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(FormatNumber(c.value, '.'), c.shown);
  }
  EXPECT_EQ(FormatNumber(-12.25L, ','), "-12,25");
  EXPECT_EQ(FormatNumber(1.5e-7L, ','), "1,5E-7");
}

TEST(FormatNumber, ParsesBackToTheSameFifteenDigits) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int run = 0; run < 5000; ++run) {
    const Number x = static_cast<Number>(mantissa(random)) *
                     std::pow(10.0L, static_cast<int>(random() % 61) - 30);
    const std::string shown = FormatNumber(x, '.');
    SCOPED_TRACE(shown);
    ASSERT_EQ(FormatNumber(ParseNumber(shown, '.'), '.'), shown);
    ASSERT_NEAR(static_cast<double>(ParseNumber(shown, '.') / x), 1.0, 6e-15);
  }
}

// The short route to the 15 digits must give the full conversion's text
// wherever it answers: on values of any bits, on short decimals (what lines
// and totals hold), and on values next to a 16th digit of 5, where it must
// step aside when it cannot tell.
TEST(FormatNumber, ShortRouteAgreesWithTheFullConversion) {
  std::mt19937_64 random(11);
  auto digitsOf = [&](int count) {
    std::string text(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(text.size()) < count) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  auto exponent = [&] { return "E" + std::to_string(static_cast<int>(random() % 27) - 6); };
  const std::function<Number()> kinds[] = {
      [&] {  // any significand, exponents in and beyond the short route's reach
        const std::uint64_t significand = random() | (1ULL << 63);
        const std::uint16_t biased = static_cast<std::uint16_t>(16383 - 45 + random() % 200);
        Number x;
        std::memcpy(&x, &significand, 8);
        std::memcpy(reinterpret_cast<char*>(&x) + 8, &biased, 2);
        return x;
      },
      [&] { return ParseNumber(digitsOf(1 + random() % 15) + exponent(), '.'); },
      [&] {  // 18 digits whose last three are 500, or 19 ending in 4995
        const std::string tail = random() % 2 ? "500" : "4995";
        return ParseNumber("0." + digitsOf(15) + tail + exponent(), '.');
      },
  };
  for (const auto& make : kinds) {
    int quick = 0;
    int runs = 6000;
    for (int run = 0; run < runs; ++run) {
      const Number x = make();
      const std::string full = FormatNumberByConversion(x, '.');
      SCOPED_TRACE(full);
      std::uint64_t digits;
      int e;
      if (FifteenDigits(x, digits, e)) {
        ++quick;
        ASSERT_EQ(std::to_string(digits).size(), 15u);
        ASSERT_EQ(LayOutDigits(std::to_string(digits), e, '.'), full);
      }
      ASSERT_EQ(FormatNumber(x, '.'), full);
    }
    // Most values take the short route; the near-ties often cannot.
    EXPECT_GT(quick, runs / 2);
    if (&make == &kinds[2]) EXPECT_LT(quick, runs);
  }
}

// Whole hundredths and thousandths are shown from their digits, without a
// conversion; the text must be FormatNumber's of the quotient.
TEST(FormatNumber, ScaledIntegersShowAsTheirQuotient) {
  std::mt19937_64 random(5);
  for (int run = 0; run < 20000; ++run) {
    const int k = run % 4 == 0 ? 1 : run % 4 == 1 ? 10 : run % 4 == 2 ? 100 : 1000;
    const int digits = 1 + static_cast<int>(random() % 19);
    std::int64_t n = static_cast<std::int64_t>(random() % 1'000'000'000'000'000'000);
    for (int i = digits; i < 19; ++i) n /= 10;
    if (random() % 2) n = -n;
    SCOPED_TRACE(std::to_string(n) + " / " + std::to_string(k));
    ASSERT_EQ(FormatScaled(n, k, ','), FormatNumber(static_cast<Number>(n) / k, ','));
  }
  // Where the count of digits changes, the 32-bit range ends, and the ends.
  std::vector<std::int64_t> edges = {1,
                                     5,
                                     9,
                                     4'294'967'295,
                                     4'294'967'296,
                                     4'294'967'297,
                                     std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t power = 10;; power *= 10) {
    edges.insert(edges.end(), {power - 1, power, power + 1});
    if (power == 1'000'000'000'000'000'000) break;  // 10^19 is past the type
  }
  for (const std::int64_t n : edges) {
    for (const int k : {1, 10, 100, 1000}) {
      for (const std::int64_t each : {n, n == std::numeric_limits<std::int64_t>::min() ? n : -n}) {
        SCOPED_TRACE(std::to_string(each) + " / " + std::to_string(k));
        ASSERT_EQ(FormatScaled(each, k, '.'), FormatNumber(static_cast<Number>(each) / k, '.'));
      }
    }
  }
  EXPECT_EQ(FormatScaled(5, 100, '.'), "0.05");
  EXPECT_EQ(FormatScaled(-1'000'000, 1000, ','), "-1000");
  EXPECT_EQ(FormatScaled(4'294'967'296, 100, '.'), "42949672.96");
}

// The calculation sheet writes every decimal a figure was rounded to.
TEST(FormatFixed, KeepsTrailingZerosAndEveryDigit) {
  const struct {
    std::int64_t scaled;
    int places;
    char separator;
    const char* shown;
  } cases[] = {
      {17810, 2, '.', "178.10"},
      {480, 3, '.', "0.480"},
      {0, 2, ',', "0,00"},
      {-5, 2, ',', "-0,05"},
      {-61000, 3, '.', "-61.000"},
      {INT64_MIN, 2, '.', "-92233720368547758.08"},
      {INT64_MAX, 3, '.', "9223372036854775.807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quantities::FormatFixed(c.scaled, c.places, c.separator), c.shown);
  }
}

TEST(ScaledRound, RoundsTiesToEven) {
  struct Case {
    Number x;
    int k;
    const char* shown;
  } cases[] = {
      {0.125L, 100, "0.12"},
      {0.375L, 100, "0.38"},
      {-0.125L, 100, "-0.12"},
      {6.7L, 100, "6.7"},
      {46.004L, 100, "46"},
      {0.0225258275923763L, 1000, "0.023"},
      {0.0625L, 1000, "0.062"},
      {-0.001L, 100, "0"},
      {92233720368547758.07L, 100, "9.22337203685478E16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(FormatNumber(ScaledRound(c.x, c.k), '.'), c.shown);
  }
}

TEST(ScaledRound, OutOfRangeAndOverflow) {
  EXPECT_EQ(ErrorOf([] { ScaledRound(1e17L, 100); }), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf([] { ScaledRound(-1e17L, 100); }), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf([] { ScaledRound(92233720368547758.08L, 100); }),
            "Invalid floating point operation");
  EXPECT_EQ(ErrorOf([] { ScaledRound(-92233720368547758.08L, 100); }), "(no error)");
  EXPECT_EQ(ErrorOf([] { ScaledRound(1e4931L, 1000); }), "Floating point overflow");
}

TEST(NotEmpty, OnlyZeroCharactersIsEmpty) {
  EXPECT_FALSE(NotEmpty(""));
  EXPECT_TRUE(NotEmpty(" "));
  EXPECT_TRUE(NotEmpty("0"));
}

}  // namespace
}  // namespace quantities
