// The short cut past the steps of the real output form.
//
// The steps of the form (RealDigitsBySteps) divide the value by ten until it drops to
// 1 - c, or multiply the fraction by ten until it reaches 0.1 - c: up to about 330
// dependent 80-bit operations, each rounded. Their outcome, though, depends only on where
// the exact value a·10^s lies among the integers: each rounding moves a quotient or
// product by at most 2^-64 of itself, so after n steps the chain's value is within
// n·2^-64 of the exact one. FormatReal computes a·10^s in 128-bit fixed point from a table
// of truncated powers of ten, widens it by that bound and by the table's error, and where
// the interval decides every comparison, truncation and digit the steps would take, it
// writes their result without running them. Where it does not (an exact value that close
// to a digit boundary: about 3 in 100 arbitrary binary64 values, nearly all of them of
// large or tiny magnitude, where the bound is widest), it runs the steps.
//
// Included by real_format.cpp alone: its routines stay internal to that unit, where the
// compiler inlines them into FormatReal (behind a call of their own FormatReal takes 8 %
// longer).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "arith/formats.h"
#include "arith/wide_integer.h"

#include "console/text/decimal_powers.h"
#include "console/text/real_format.h"
#include "console/text/real_format_steps.h"
#include "console/text/real_format_text.h"

namespace console {
namespace {

using arith::Binary64Bits;
using arith::Multiply64;
using Wide128 = arith::UInt128;

constexpr Extended kCorrection = kRoundingCorrection;
constexpr Extended kOneMinusC = 1.0L - kCorrection;
constexpr Extended kTenthMinusC = kTenth - kCorrection;

constexpr std::uint64_t kTenTo[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000};

// u = 0.5 / P with P = 10^R, for R = 0..15, rounded to the 80-bit format.
constexpr std::array<Extended, 16> kHalfUnits = [] {
  std::array<Extended, 16> units{};
  Extended p = 1;
  for (int r = 0; r < 16; ++r) {
    units[r] = 0.5L / p;
    p = p * 10;
  }
  return units;
}();

// The 64-bit significand and the exponent of a positive finite 80-bit value:
// x = significand·2^(exponent - 63).
struct ExtendedParts {
  std::uint64_t significand;
  int exponent;
};
constexpr ExtendedParts PartsOf(Extended x) {
  const arith::Extended80Bits bits = arith::ExtendedBits(x);
  return {bits.significand, bits.Exponent()};
}

// floor(x·multiplier·2^64) for finite x >= 0 with x·multiplier < 2^64.
constexpr Wide128 FixedPoint(Extended x, std::uint64_t multiplier) {
  if (x == 0) return 0;
  const ExtendedParts parts = PartsOf(x);
  const Wide128 product = Multiply64(parts.significand, multiplier);
  const int shift = parts.exponent + 1;  // 2^(exponent - 63 + 64)
  return shift >= 0 ? product << shift : (shift > -128 ? product >> -shift : 0);
}

// (1 - c)·10^j and (0.1 - c)·10^j in the same fixed point, for the loop tests.
constexpr std::array<Wide128, 17> kOneMinusCScaled = [] {
  std::array<Wide128, 17> scaled{};
  for (int j = 0; j <= 16; ++j) scaled[j] = FixedPoint(kOneMinusC, kTenTo[j]);
  return scaled;
}();
constexpr Wide128 kTenthMinusCScaled15 = FixedPoint(kTenthMinusC, kTenTo[15]);
constexpr Wide128 kTenthMinusCScaled16 = FixedPoint(kTenthMinusC, kTenTo[16]);
// (c + u)·10^15 for R = 15, less than 2 units low.
constexpr Wide128 kCorrectionAndHalfUnitScaled15 =
    FixedPoint(kCorrection, kTenTo[15]) + FixedPoint(kHalfUnits[15], kTenTo[15]);

constexpr std::uint64_t Low64(Wide128 v) {
  return v.low;
}
constexpr std::uint64_t High64(Wide128 v) {
  return v.high;
}

// True when the fractional part of fixed-point v lies at least `band` from 0 and from 1.
constexpr bool ClearOfIntegers(Wide128 v, std::uint64_t band) {
  const std::uint64_t fraction = Low64(v);
  return fraction >= band && fraction <= ~band;
}

// A binary64 magnitude as significand·2^exponent, significand < 2^53.
struct BinaryParts {
  std::uint64_t significand;
  int exponent;
};
BinaryParts PartsOf(Real a) {
  const Binary64Bits bits(a);
  return {bits.Significand(), bits.Exponent()};
}

// a·10^s·2^64, truncated; the exact value lies in [result, result + (result >> 62) + 3].
// False when s is outside the table or the result would not fit.
bool ScaleByPowerOfTen(BinaryParts a, int s, Wide128* result) {
  if (s < kMinDecimalPower || s > kMaxDecimalPower) return false;
  const DecimalPower power = DecimalPowerOf(s);
  const Wide128 product = Multiply64(a.significand, power.significand);
  const int shift = a.exponent + power.binary_exponent + 64;
  if (shift >= 0) {
    if (shift >= 128 || (shift > 0 && (product >> (128 - shift)) != 0)) return false;
    *result = product << shift;
  } else {
    *result = -shift >= 128 ? 0 : product >> -shift;
  }
  return true;
}

// Scales `a` by the power of ten s that brings a·10^s into [low, high) (fixed point),
// starting from an estimate of its decimal magnitude; false if none does.
bool ScaleIntoWindow(BinaryParts a, int s_for_unit, Wide128 low, Wide128 high, int* s,
                     Wide128* scaled) {
  // floor(log2 a), then floor(log10 a) to within one.
  const int log2 = a.exponent + 63 - std::countl_zero(a.significand);
  const int log10 = (log2 * 78913) >> 18;
  *s = s_for_unit - log10;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!ScaleByPowerOfTen(a, *s, scaled)) return false;
    if (*scaled < low) {
      ++*s;
    } else if (*scaled >= high) {
      --*s;
    } else {
      return true;
    }
  }
  return false;
}

// The digits that the fraction steps produce from f in [0, 1) for `count` <= 15 digits:
// g := frac(g)·10, digit trunc(g), each product rounded. Each rounding is below 2^-61,
// so all of them move f·10^count by less than 10^count·2^-61/9; when f·10^count is
// farther than that from an integer, the digits are floor(f·10^count).
bool FractionDigits(Extended f, int count, std::uint64_t* digits) {
  if (count <= 0 || f == 0) {
    *digits = 0;
    return true;
  }
  const Wide128 scaled = FixedPoint(f, kTenTo[count]);
  if (!ClearOfIntegers(scaled, kTenTo[count] + 2)) return false;
  *digits = High64(scaled);
  return true;
}

// The rounding correction and carry and the fraction digits for a fraction f known exactly,
// with `head` the integer digits so far (k of them when k > 0) and `remaining` the digits
// still to produce. Inlined into both callers, so
// that each has branches of its own for the processor to predict.
inline __attribute__((always_inline)) bool RoundAndFinish(Extended f, std::uint64_t head,
                                                          int head_digits, int remaining,
                                                          int exponent, DecimalForm* form) {
  f = f + kCorrection;
  if (f >= kHalfUnits[remaining]) f = f + kHalfUnits[remaining];
  if (f >= 1) {
    f = f - 1;
    ++head;
    if (head == kTenTo[head_digits]) {  // the carry reached the placeholder
      --remaining;
      ++exponent;
    }
  }
  std::uint64_t fraction_digits = 0;
  if (!FractionDigits(f, remaining, &fraction_digits)) return false;
  // A carry into the placeholder with no fraction digit left makes 16 digits: drop one.
  form->digits = remaining >= 0 ? head * kTenTo[remaining] + fraction_digits : head / 10;
  form->exponent = exponent;
  return true;
}

// Values below 2 whose lowest bit weighs at least 2^-127, in fixed point with 127
// fraction bits: exact.
constexpr Wide128 FixedPoint127(Extended x) {
  if (x == 0) return 0;
  const ExtendedParts parts = PartsOf(x);
  const int shift = parts.exponent + 64;  // x·2^127 = significand·2^(exponent + 64)
  return shift >= 0 ? Wide128{parts.significand} << shift : Wide128{parts.significand} >> -shift;
}
constexpr Wide128 kCorrection127 = FixedPoint127(kCorrection);
constexpr std::array<Wide128, 16> kHalfUnits127 = [] {
  std::array<Wide128, 16> units{};
  for (int r = 0; r < 16; ++r) units[r] = FixedPoint127(kHalfUnits[r]);
  return units;
}();
// c and every u lie above 2^-52, so their lowest bits weigh more than 2^-116: no bit is
// lost (each would otherwise differ from its value read back).
static_assert(PartsOf(kCorrection).exponent + 64 >= 0 &&
              PartsOf(kHalfUnits[15]).exponent + 64 >= 0);

// The rounding correction and carry and the fraction digits as RoundAndFinish, for
// f = fraction·2^-bits (bits <= 63), without the 80-bit
// operations: f + c and f + c + u are summed exactly, and each rounding of the steps is
// allowed for. Both sums stay below 2, so a rounding moves its result by at most 2^-64
// (2^-65 below 1).
// - f + c rounds to within 2^-65 of itself: when the exact sum is at least u it rounds
//   to at least u (u is a value of the format, rounding is monotone); when it is below
//   u - 2^-65 it rounds to below u; in between, this gives way.
// - The sum the steps test against 1 is then within 2^-65 + 2^-64 < 2^-63 of the exact
//   one, and so is the fraction after the carry (the subtraction of 1 is exact): a sum
//   within 2^-63 of 1 gives way.
// - Their digits are floor(g·10^R) for the fraction g they hold (FractionDigits), and g
//   lies within 2^-63 of the exact fraction, whose truncation to 64 bits is up to 2^-64
//   lower: scaled by 10^R·2^64, g·10^R and the digit steps' own drift (below 10^R) keep
//   within 3·10^R below and 4·10^R above the product taken here. When that band holds
//   no integer, the digits are the product's.
// False where it gives way; the 80-bit version then decides.
inline __attribute__((always_inline)) bool RoundAndFinishExact(std::uint64_t fraction, int bits,
                                                               std::uint64_t head, int head_digits,
                                                               int remaining, int exponent,
                                                               DecimalForm* form) {
  constexpr Wide128 kOne{std::uint64_t{1} << 63, 0};
  constexpr Wide128 kHalfUlp{0, std::uint64_t{1} << 62};  // 2^-65
  constexpr Wide128 kTwoRoundings{1, 0};                  // 2^-63
  Wide128 sum = Wide128{fraction << (63 - bits), 0} + kCorrection127;
  const Wide128 u = kHalfUnits127[remaining];
  if (sum >= u) {
    sum = sum + u;
  } else if (sum + kHalfUlp >= u) {
    return false;
  }
  if (sum >= kOne + kTwoRoundings) {
    sum = sum - kOne;
    ++head;
    if (head == kTenTo[head_digits]) {  // the carry reached the placeholder
      --remaining;
      ++exponent;
    }
  } else if (sum + kTwoRoundings >= kOne) {
    return false;
  }
  std::uint64_t fraction_digits = 0;
  if (remaining > 0) {
    const Wide128 scaled = Multiply64(Low64(sum >> 63), kTenTo[remaining]);
    if (!ClearOfIntegers(scaled, 4 * kTenTo[remaining] + 4)) return false;
    fraction_digits = High64(scaled);
  }
  form->digits = remaining >= 0 ? head * kTenTo[remaining] + fraction_digits : head / 10;
  form->exponent = exponent;
  return true;
}

// a / 10^j when a is a multiple of 10^j and the quotient is below 2^64.
bool ExactQuotient(BinaryParts a, int j, std::uint64_t* quotient) {
  constexpr int kMaxPowerOfFive = 22;  // 5^23 exceeds every 53-bit significand
  if (j > kMaxPowerOfFive) return false;
  std::uint64_t power_of_five = 1;
  for (int i = 0; i < j; ++i) power_of_five *= 5;
  if (a.significand % power_of_five != 0) return false;
  const std::uint64_t odd_part = a.significand / power_of_five;
  const int shift = a.exponent - j;  // quotient = odd_part·2^shift
  if (shift >= 0) {
    if (shift >= 64 || (odd_part >> (63 - shift)) > 1) return false;
    *quotient = odd_part << shift;
    return true;
  }
  if (-shift >= 64 || (odd_part & ((std::uint64_t{1} << -shift) - 1)) != 0) return false;
  *quotient = odd_part >> -shift;
  return true;
}

// More than 15 integer digits (k > 15): the digits of q(k-14) and the rounding by the
// next one. y = a·10^(16-k) lies in [(1 - c)·10^15, (1 - c)·10^16).
bool LargeMagnitude(BinaryParts a, DecimalForm* form) {
  int s = 0;
  Wide128 y = 0;
  if (!ScaleIntoWindow(a, 15, kOneMinusCScaled[15], kOneMinusCScaled[16], &s, &y)) return false;
  const int k = 16 - s;
  if (k <= 15) return false;
  // q(i) comes from i - 1 rounded divisions, each off by at most 2^-64 of its result:
  // scaled to y, q(k-15) lies within `near` of the exact a·10^(16-k), and every later
  // quotient up to q(k+1) within `far` of its exact value. y itself is low by at most
  // `table`, the error of the truncated power of ten.
  const std::uint64_t y_cap = High64(y) + 2;
  const std::uint64_t near = static_cast<std::uint64_t>(k - 16) * y_cap + 2;
  const std::uint64_t far = static_cast<std::uint64_t>(k) * y_cap + 2;
  const std::uint64_t table = Low64(y >> 62) + 3;
  // q(k) > 1 - c >= q(k+1).
  if (y <= kOneMinusCScaled[15] + far || y + table + far >= kOneMinusCScaled[16]) return false;
  std::uint64_t sixteen = 0;
  // trunc(q(i)) for each quotient after q(k-15) is the integer part of its exact value,
  // the exact y over 10^t, when y stays farther than `far` from every multiple of ten.
  const Wide128 ten{10, 0};
  const Wide128 last_digit{High64(y) % 10, Low64(y)};  // y mod 10
  const bool clear_of_tens = last_digit > far && last_digit + table + far < ten;
  const Wide128 hundred{100, 0};
  const Wide128 last_two_digits{High64(y) % 100, Low64(y)};  // y mod 100
  const bool clear_of_hundreds = last_two_digits > far && last_two_digits + table + far < hundred;
  if (ClearOfIntegers(y, near + table)) {
    // So is trunc(q(k-15)).
    if (!clear_of_tens) return false;
    sixteen = High64(y);
  } else if (ExactQuotient(a, k - 16, &sixteen)) {
    // Near an integer an exact quotient is certain: then every quotient up to q(k-15) is
    // an integer the format holds, so the chain is exact that far, and each later exact
    // quotient is an integer too or at least 10^-t from one, beyond `far`.
  } else {
    // q(k-15) lies within the band around the integer m nearest y, on either side, so
    // trunc(q(k-15)) is m - 1 or m. It enters the digits only through its last digit,
    // the digit of the 16th-digit rounding (5 or more rounds up), and through floor(m / 10):
    // both are the same for m - 1 and m unless m ends in 0 or in 5.
    const std::uint64_t m = High64(y) + (Low64(y) >> 63);
    if (m % 10 == 5) return false;
    if (!clear_of_tens) {
      // m ends in 0, m = 10·M: y is near a multiple of ten, so q(k-14), within `far` of
      // y / 10, may lie on either side of M, and trunc(q(k-14)) is M - 1 or M. Settled
      // when y keeps `far` from every multiple of a hundred: then so does y from every
      // multiple of 10^t, t >= 2, and every later quotient has the integer part of its
      // exact value, floor(M / 10^(t-1)), whatever the side; M does not end in 0, so
      // M - 1 and M share their digits above the last, and the integer digits are
      // those of trunc(q(k-14)) (each difference q(j) - 10·trunc(q(j+1)) lies in [0, 10)).
      // - trunc(q(k-14)) = M: the rounding digit is trunc((q(k-15) - 10·M) + c), with
      //   q(k-15) - 10·M in (-1, 1) (q(k-15) is within the band of m), so 0: no carry,
      //   the digits are M.
      // - trunc(q(k-14)) = M - 1: then q(k-15) < 10·M, for q(k-14) is q(k-15) / 10
      //   rounded to nearest and M is a value of the format; q(k-15) - 10·(M - 1), exact,
      //   lies in (9, 10), and with c added truncates to 9 or 10: a carry, the digits are
      //   M - 1 + 1 = M.
      // Either way the digits are M, which the rule below gives for sixteen = m.
      if (!clear_of_hundreds || m % 10 != 0) return false;
    }
    sixteen = m;
  }
  // The integer digits are those of floor(y) / 10, and trunc((q(k-15) - h) + c) is
  // its last digit: q(k-15) >= 2^49, so its fraction stays 2^-14 short of the next
  // integer, far more than c.
  std::uint64_t digits = sixteen / 10 + (sixteen % 10 >= 5 ? 1 : 0);
  int exponent = k - 1;
  if (digits == kTenTo[15]) {  // carried into the placeholder: 16 digits, drop the last
    digits = kTenTo[14];
    ++exponent;
  }
  *form = {digits, exponent};
  return true;
}

// 1 - c < a < 2^50: k <= 16 quotients pass, decided by exact comparisons of a with
// (1 - c)·10^j, widened by the chain's bound; the integer digits are those of trunc(a).
bool MiddleMagnitude(Real magnitude, BinaryParts parts, DecimalForm* form) {
  const Wide128 a = Wide128{parts.significand} << (parts.exponent + 64);
  // k counts the j with (1 - c)·10^j < a. For 2^L <= a < 2^(L+1) and j0 = floor(L·log10 2),
  // (1 - c)·10^j0 < 2^L and (1 - c)·10^(j0 + 2) > 2^(L+1): k is j0 + 1 or j0 + 2.
  const int log2 = parts.exponent + 63 - std::countl_zero(parts.significand);
  int k = ((log2 * 78913) >> 18) + 1;
  if (a > kOneMinusCScaled[k]) ++k;
  if (k == 16) return LargeMagnitude(parts, form);
  // q(j+1) is within j·2^-64 of a/10^j: scaled to a, within j·a_cap + 2.
  const std::uint64_t a_cap = High64(a) + 2;
  if (a - kOneMinusCScaled[k - 1] <= Multiply64(a_cap, static_cast<unsigned>(k - 1)) + 2 ||
      kOneMinusCScaled[k] - a <= Multiply64(a_cap, static_cast<unsigned>(k)) + 2)
    return false;
  // Any a/10^j that is not an integer is at least a·2^-53 from one (a has 53 bits and an
  // ulp below 1), far beyond the chain's 16·2^-64, so trunc(q(j+1)) = trunc(a/10^j) and
  // the integer digits are the k digits of trunc(a).
  const std::uint64_t integer = High64(a);
  // frac(a), exact: the bits of a below its point (a >= 1 has at most 52 of them).
  const int bits = -parts.exponent;
  const std::uint64_t fraction_bits = parts.significand & ((std::uint64_t{1} << bits) - 1);
  if (RoundAndFinishExact(fraction_bits, bits, integer, k, 15 - k, k - 1, form)) return true;
  const Extended fraction = Wide(magnitude) - static_cast<Extended>(integer);
  return RoundAndFinish(fraction, integer, k, 15 - k, k - 1, form);
}

// a < 0.1 - c: the fraction is multiplied by ten n >= 1 times, up to f_n >= 0.1 - c.
// x = a·10^(n+15) lies in [(0.1 - c)·10^15, (0.1 - c)·10^16).
bool SmallMagnitude(BinaryParts a, DecimalForm* form) {
  int s = 0;
  Wide128 x = 0;
  if (!ScaleIntoWindow(a, 14, kTenthMinusCScaled15, kTenthMinusCScaled16, &s, &x)) return false;
  const int n = s - 15;
  if (n < 1) return false;
  // f_n is within n·2^-64 of a·10^n; adding c and u rounds twice (2^-65 each); the digit
  // steps move the result by less than 10^15·2^-61/9. All scaled by 10^15·2^64:
  const std::uint64_t x_cap = High64(x) + 2;
  const std::uint64_t band =
      static_cast<std::uint64_t>(n) * x_cap + 2 + Low64(x >> 62) + 3 + 2 * kTenTo[15] + 8;
  // f_(n-1) < 0.1 - c <= f_n.
  if (x <= kTenthMinusCScaled15 + band || x + band >= kTenthMinusCScaled16) return false;
  // f >= u always holds here, and f + c + u stays below 1 (f_n < 10·(0.1 - c)).
  const Wide128 rounded = x + kCorrectionAndHalfUnitScaled15;
  if (!ClearOfIntegers(rounded, band)) return false;
  *form = {High64(rounded), -n - 1};
  return true;
}

// Finds the digits without the long chains where the outcome is certain.
bool DecimalFormDirect(Real magnitude, DecimalForm* form) {
  if (magnitude == 0) {
    *form = {0, 0};
    return true;
  }
  const BinaryParts parts = PartsOf(magnitude);
  const Extended a = Wide(magnitude);
  if (a > kOneMinusC) {
    if (magnitude >= 0x1p50) return LargeMagnitude(parts, form);
    return MiddleMagnitude(magnitude, parts, form);
  }
  // k = 0: f = a; with a >= 0.1 - c the fraction is not scaled, and E = -1.
  // Then a = significand·2^exponent with 53 <= -exponent <= 56.
  if (a >= kTenthMinusC) {
    return RoundAndFinishExact(parts.significand, -parts.exponent, 0, 0, 15, -1, form) ||
           RoundAndFinish(a, 0, 0, 15, -1, form);
  }
  return SmallMagnitude(parts, form);
}

}  // namespace

}  // namespace console
