#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quantities/number_layout.h"
#include "quantities/quantities.h"
#include "quantities/shown.h"

namespace quantities {

std::string Error::Message(Kind kind, const std::string& text) {
  switch (kind) {
    case Kind::NotANumber:
      return "'" + text + "' is not a valid floating point value";
    case Kind::InvalidOperation:
      return kInvalidOperation;
    case Kind::Overflow:
      break;
  }
  return kOverflow;
}

namespace {

[[noreturn]] void NotANumber(std::string_view text) {
  throw Error(Error::Kind::NotANumber, std::string(text));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// 10^n built from tables of powers; exact up to 10^27, since 5^27 < 2^64.
Number PowerOfTen(std::uint64_t n) {
  static constexpr Number kSmall[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                        1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                        1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                        1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
  static constexpr Number kLarge[8] = {1e32L,  1e64L,   1e128L,  1e256L,
                                       1e512L, 1e1024L, 1e2048L, 1e4096L};
  Number power = kSmall[n & 31];
  n >>= 5;
  for (int i = 0; n != 0; ++i, n >>= 1) {
    if (i == 8) return std::numeric_limits<Number>::infinity();
    if (n & 1) power *= kLarge[i];
  }
  return power;
}

// The x87 instructions themselves: the library's rounding helpers save and
// restore the whole floating-point environment on every call, which cost a
// third of a line list's run time.
Number RoundToEven(Number y) {
#if defined(__x86_64__) || defined(__i386__)
  Number whole;
  asm("frndint" : "=t"(whole) : "0"(y));  // the default mode: ties to even
  return whole;
#else
  return std::nearbyint(y);
#endif
}

// whole is an integer within the 64-bit range.
std::int64_t ToInt64(Number whole) {
#if defined(__x86_64__) || defined(__i386__)
  std::int64_t n;
  asm("fistpll %0" : "=m"(n) : "t"(whole) : "st");
  return n;
#else
  return static_cast<std::int64_t>(whole);
#endif
}

// y rounded to an integer by the current mode (ties to even by default);
// |y| below 2^63.
std::int64_t RoundToInt64(Number y) {
#if defined(__x86_64__) || defined(__i386__)
  return ToInt64(y);  // fistp rounds by the mode, as frndint does
#else
  return std::llrint(y);
#endif
}

}  // namespace

bool NotEmpty(std::string_view text) {
  return !text.empty();
}

Number ParseNumber(std::string_view text, char decimalSeparator) {
  Number value;
  if (!ReadNumber(text, decimalSeparator, value)) NotANumber(text);
  return value;
}

bool ReadNumber(std::string_view text, char decimalSeparator, Number& read) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;

  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // The mantissa is accumulated as an integer in the extended type; it is exact
  // up to 19 digits.
  Number mantissa = 0;
  bool consumed = false;
  std::int64_t fractionDigits = 0;
  while (i < end && IsDigit(text[i])) {
    mantissa = mantissa * 10 + (text[i] - '0');
    consumed = true;
    ++i;
  }
  if (i < end && text[i] == decimalSeparator) {
    consumed = true;
    ++i;
    while (i < end && IsDigit(text[i])) {
      mantissa = mantissa * 10 + (text[i] - '0');
      ++fractionDigits;
      ++i;
    }
  }
  if (!consumed) return false;

  std::int64_t exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    // Exponent digits are read only while the exponent is below 500; a digit
    // left unread is a character the text may not hold, and the text is
    // rejected below rather than taken for a smaller number.
    while (i < end && IsDigit(text[i]) && exponent < 500) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }

  while (i < end && text[i] == ' ') ++i;
  if (i != end) return false;

  const std::int64_t scale = exponent - fractionDigits;
  const Number power = PowerOfTen(static_cast<std::uint64_t>(scale < 0 ? -scale : scale));
  Number value = scale < 0 ? mantissa / power : mantissa * power;
  // Overflow while parsing is not an arithmetic error but a text that is no
  // number; inputs finite, so any overflow leaves an infinity or NaN here.
  if (!std::isfinite(mantissa) || !std::isfinite(power) || !std::isfinite(value)) return false;
  read = negative ? -value : value;
  return true;
}

std::string FormatNumber(Number x, char decimalSeparator) {
  if (!std::isfinite(x))
    throw Error(std::isnan(x) ? Error::Kind::InvalidOperation : Error::Kind::Overflow);
  if (x == 0) return "0";
  if (x < 0) return FormatNumber(-x, decimalSeparator).insert(0, 1, '-');
  std::uint64_t digits;
  int e;
  if (!FifteenDigits(x, digits, e)) return FormatNumberByConversion(x, decimalSeparator);
  char text[kMaxShown];
  char written[24];
  const char* end = std::to_chars(written, written + sizeof written, digits).ptr;
  return std::string(
      text, LayOutDigits(written, static_cast<int>(end - written), e, decimalSeparator, text));
}

bool FifteenDigits(Number x, std::uint64_t& digits, int& e) {
  // x = 2^b times [1, 2), so its decimal exponent is floor(b log10 2) + 1 or + 2.
  unsigned char bytes[sizeof(Number)];
  std::memcpy(bytes, &x, sizeof bytes);
  const int b = ((bytes[8] | bytes[9] << 8) & 0x7FFF) - 16383;
  if (b < -30 || b > 145) return false;  // beyond 10^27 the powers are not exact
  e = ((b * 78913) >> 18) + 1;           // floor(b log10 2) + 1
  Number y = 0;
  for (int tries = 0; tries < 2; ++tries) {
    const int s = 18 - e;
    y = s >= 0 ? x * PowerOfTen(s) : x / PowerOfTen(-s);
    if (y < 1e18L) break;
    ++e;
  }
  if (y < 1e17L || y >= 1e18L) return false;
  // y is x 10^s, one correctly rounded operation away: below 2^60 it is within
  // 1/32 of the exact product z. The 15 digits are those of z / 1000 rounded
  // up when z mod 1000 is past 499.5 (where the 18-digit rounding gives a 16th
  // digit of 5); away from that point y decides the same as z.
  const Number whole = RoundToEven(y);
  const Number fraction = y - whole;  // exact: both are multiples of y's last place
  const std::uint64_t n = static_cast<std::uint64_t>(ToInt64(whole));
  const std::uint64_t last = n % 1000;
  if ((last == 499 && fraction >= 0.4375L) || (last == 500 && fraction <= -0.4375L)) return false;
  digits = n / 1000 + (last >= 500 ? 1 : 0);
  if (digits == 1'000'000'000'000'000) {
    digits /= 10;
    ++e;
  }
  return true;
}

Number ShownValue(const Number& x) {
  if (!std::isfinite(x))
    throw Error(std::isnan(x) ? Error::Kind::InvalidOperation : Error::Kind::Overflow);
  if (x == 0) return 0;
  const Number magnitude = std::fabs(x);
  std::uint64_t digits;
  int e;
  if (!FifteenDigits(magnitude, digits, e)) {
    const Number read = ParseNumber(FormatNumberByConversion(magnitude, '.'), '.');
    return x < 0 ? -read : read;
  }
  // The text shows these digits without their trailing zeros, at exponent e
  // (fixed or scientific alike); ParseNumber accumulates them exactly, as
  // there are at most 15, and scales them by one power of ten, as here.
  int count = 15;
  while (count > 1 && digits % 10 == 0) {
    digits /= 10;
    --count;
  }
  const int scale = e - count;
  const Number mantissa = static_cast<Number>(digits);
  const Number power = PowerOfTen(static_cast<std::uint64_t>(scale < 0 ? -scale : scale));
  const Number read = scale < 0 ? mantissa / power : mantissa * power;
  return x < 0 ? -read : read;
}

std::string FormatNumberByConversion(Number x, char decimalSeparator) {
  // 18 significant digits, correctly rounded: "d.ddddddddddddddddde+XXXX".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", x);
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (IsDigit(*p)) digits += *p;
  }
  return LayOutDigits(std::move(digits), std::atoi(p + 1) + 1, decimalSeparator);
}

std::string LayOutDigits(std::string digits, int e, char decimalSeparator) {
  char text[kMaxShown];
  return std::string(text, LayOutDigits(digits.data(), static_cast<int>(digits.size()), e,
                                        decimalSeparator, text));
}

char* LayOutDigits(char* digits, int count, int e, char decimalSeparator, char* out) {
  // To 15 digits, looking only at the 16th: the last step of a double
  // rounding that 15-digit displays rely on.
  if (count > 15) {
    const bool up = digits[15] >= '5';
    count = 15;
    int k = 14;
    if (up) {
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k >= 0) ++digits[k];
    }
    if (k < 0) {  // 15 nines carried into a new leading digit
      digits[0] = '1';
      count = 1;
      ++e;
    }
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  if (e >= -3 && e <= 15) {
    if (e > 0) {
      for (int i = 0; i < e; ++i) *out++ = i < count ? digits[i] : '0';
      if (count > e) {
        *out++ = decimalSeparator;
        out = std::copy(digits + e, digits + count, out);
      }
    } else {
      *out++ = '0';
      *out++ = decimalSeparator;
      out = std::fill_n(out, -e, '0');
      out = std::copy(digits, digits + count, out);
    }
    return out;
  }
  *out++ = digits[0];
  if (count > 1) {
    *out++ = decimalSeparator;
    out = std::copy(digits + 1, digits + count, out);
  }
  *out++ = 'E';
  const int shown = e - 1;
  if (shown < 0) *out++ = '-';
  return std::to_chars(out, out + 8, shown < 0 ? -shown : shown).ptr;
}

std::int64_t ScaledInteger(const Number& x, int k) {
  const Number y = x * k;
  // Well inside the range the conversion rounds by itself: one comparison
  // instead of the checks and the separate rounding below.
  if (std::fabs(y) < 0x1p62L) return RoundToInt64(y);
  if (std::isnan(y)) throw Error(Error::Kind::InvalidOperation);
  if (std::isinf(y)) throw Error(Error::Kind::Overflow);
  const Number whole = RoundToEven(y);
  if (whole < -0x1p63L || whole >= 0x1p63L) throw Error(Error::Kind::InvalidOperation);
  return ToInt64(whole);
}

namespace {

// "00" to "99": the digits of a result are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The decimal digits of n, most significant first: three results on every
// line of a list, where std::to_chars' generality showed.
char* WriteWhole(std::uint64_t n, char* out) {
  static constexpr std::uint64_t kPowers[20] = {1,
                                                10,
                                                100,
                                                1'000,
                                                10'000,
                                                100'000,
                                                1'000'000,
                                                10'000'000,
                                                100'000'000,
                                                1'000'000'000,
                                                10'000'000'000,
                                                100'000'000'000,
                                                1'000'000'000'000,
                                                10'000'000'000'000,
                                                100'000'000'000'000,
                                                1'000'000'000'000'000,
                                                10'000'000'000'000'000,
                                                100'000'000'000'000'000,
                                                1'000'000'000'000'000'000,
                                                10'000'000'000'000'000'000u};
  // The digits from the bits: log10(2) is about 1233 / 4096.
  const int bits = 64 - __builtin_clzll(n | 1);
  const int guess = (bits * 1233) >> 12;
  const int count = n == 0 ? 1 : guess + 1 - (n < kPowers[guess] ? 1 : 0);
  char* p = out + count;
  // Within 32 bits, where most results are, the divisions are cheaper.
  for (; n > 0xFFFF'FFFF; n /= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (n % 100)], 2);
  }
  auto m = static_cast<std::uint32_t>(n);
  for (; m >= 100; m /= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (m % 100)], 2);
  }
  if (m >= 10) {
    std::memcpy(p - 2, &kDigitPairs[2 * m], 2);
  } else {
    p[-1] = static_cast<char>('0' + m);
  }
  return out + count;
}

// Below 10^15 (at most 15 digits, so none is rounded away, and never
// scientific): the whole part, then the fraction's places without their
// trailing zeros, every division by a constant.
template <int places>
char* WriteSmallScaled(std::uint64_t magnitude, char decimalSeparator, char* out) {
  constexpr std::uint64_t k = places == 1 ? 10 : places == 2 ? 100 : 1000;
  out = WriteWhole(magnitude / k, out);
  unsigned fraction = static_cast<unsigned>(magnitude % k);
  if (fraction == 0) return out;
  *out++ = decimalSeparator;
  for (int i = places - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  int count = places;
  while (out[count - 1] == '0') --count;  // the fraction is not 0
  return out + count;
}

// The rest: past 10^15, where 15 significant digits are shown, and for other
// scales. Kept apart so that the common case is a short call.
[[gnu::noinline]] char* WriteLargeScaled(std::int64_t n, int k, char decimalSeparator, char* out) {
  constexpr std::int64_t kExactDigits = 1'000'000'000'000'000'000;
  if (n <= -kExactDigits || n >= kExactDigits) {
    const std::string shown = FormatNumber(static_cast<Number>(n) / k, decimalSeparator);
    return std::copy(shown.begin(), shown.end(), out);
  }
  if (n < 0) *out++ = '-';
  const std::uint64_t magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
  if (k == 1 && magnitude < 1'000'000'000'000'000) return WriteWhole(magnitude, out);
  int places = 0;
  for (int scale = k; scale > 1; scale /= 10) ++places;
  char digits[24];
  const int count = static_cast<int>(WriteWhole(magnitude, digits) - digits);
  return LayOutDigits(digits, count, count - places, decimalSeparator, out);
}

}  // namespace

// FormatNumber(n / k) for k a power of ten, without a binary-to-decimal
// conversion: below 10^18 the extended quotient is within 2^-64 of the exact
// decimal n / k, so its 18 correctly rounded digits are the digits of n.
char* WriteScaled(std::int64_t n, int k, char decimalSeparator, char* out) {
  constexpr std::int64_t kSmall = 1'000'000'000'000'000;
  if (n == 0) {
    *out = '0';
    return out + 1;
  }
  if (n > -kSmall && n < kSmall) {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(n < 0 ? -n : n);
    if (n < 0) *out = '-';
    char* const digits = out + (n < 0 ? 1 : 0);
    switch (k) {
      case 10:
        return WriteSmallScaled<1>(magnitude, decimalSeparator, digits);
      case 100:
        return WriteSmallScaled<2>(magnitude, decimalSeparator, digits);
      case 1000:
        return WriteSmallScaled<3>(magnitude, decimalSeparator, digits);
      default:
        break;
    }
  }
  return WriteLargeScaled(n, k, decimalSeparator, out);
}

std::string FormatScaled(std::int64_t n, int k, char decimalSeparator) {
  char text[kMaxShown];
  return std::string(text, WriteScaled(n, k, decimalSeparator, text));
}

Number ScaledRound(Number x, int k) {
  return static_cast<Number>(ScaledInteger(x, k)) / k;
}

}  // namespace quantities
