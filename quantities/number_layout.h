#pragma once

#include <cstdint>
#include <string>

#include "quantities/quantities.h"

// The pieces FormatNumber and ScaledRound are made of, shared inside the
// library so the shown texts have one source.
namespace quantities {

// The longest text FormatNumber gives for a positive value, and then some.
inline constexpr std::size_t kMaxShown = 32;

// Shows 0.d1d2d3... x 10^e from its significant digits (the 18 of a correctly
// rounded conversion, or fewer when they are exact), as FormatNumber does:
// written to out, at most kMaxShown characters, returning the end. digits is
// used as scratch.
char* LayOutDigits(char* digits, int count, int e, char decimalSeparator, char* out);
std::string LayOutDigits(std::string digits, int e, char decimalSeparator);

// The 15 significant digits of FormatNumber(x) for finite x > 0, as an integer
// of exactly 15 digits, and x's decimal exponent e as LayOutDigits takes it,
// from one multiplication by a power of ten. False (about one value in 8,000,
// and outside about 1E-9 to 1E44) where only a full conversion can tell.
bool FifteenDigits(Number x, std::uint64_t& digits, int& e);

// FormatNumber through a full correctly rounded conversion of finite x > 0.
std::string FormatNumberByConversion(Number x, char decimalSeparator);

// x * k rounded to an integer, ties to even; raises as ScaledRound does. x by
// reference, as extended numbers are slow to copy through memory.
std::int64_t ScaledInteger(const Number& x, int k);

// FormatNumber(n / k) for k a power of ten, straight from the digits of n;
// WriteScaled writes it to out (at most kMaxShown + 1 characters with a sign)
// and returns the end.
std::string FormatScaled(std::int64_t n, int k, char decimalSeparator);
char* WriteScaled(std::int64_t n, int k, char decimalSeparator, char* out);

}  // namespace quantities
