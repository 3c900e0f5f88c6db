// e^x and ln x in the 80-bit format, correctly rounded but for astronomically rare hard cases.
//
// Both reduce the argument exactly, evaluate a short series in pair arithmetic (about 128
// bits, extended_pair.h) and round the pair once at the end. The constants are the
// 80-bit values nearest the true ones, printed as hexadecimal literals by
// tests/solver/extended_math_reference.py constants (Python's decimal module at 100 digits).
#include "solver/extended_math.h"

#include "solver/extended_pair.h"

namespace solver {
namespace {

// ln 2 = kLn2High + kLn2Middle + kLn2Low to within 7.6E-53. The first two pieces have 49
// significant bits, so k * piece is exact for every |k| < 2^15.
constexpr Extended kLn2High = 0xB17217F7D1CF8000p-64L;
constexpr Extended kLn2Middle = -0xCA86C3898CFF8000p-117L;
constexpr Extended kLn2Low = -0xD0950BF0CBCD98D6p-172L;
constexpr Extended kInvLn2 = 0xB8AA3B295C17F0BCp-63L;
constexpr Extended kSqrt2 = 0xB504F333F9DE6484p-63L;

// 1/n! for n = 0..8 as pairs.
constexpr ExtendedPair kInverseFactorial[] = {
    {0x8000000000000000p-63L, 0.0L},
    {0x8000000000000000p-63L, 0.0L},
    {0x8000000000000000p-64L, 0.0L},
    {0xAAAAAAAAAAAAAAABp-66L, -0xAAAAAAAAAAAAAAABp-131L},
    {0xAAAAAAAAAAAAAAABp-68L, -0xAAAAAAAAAAAAAAABp-133L},
    {0x8888888888888889p-70L, -0xEEEEEEEEEEEEEEEFp-135L},
    {0xB60B60B60B60B60Bp-73L, 0xC16C16C16C16C16Cp-138L},
    {0xD00D00D00D00D00Dp-76L, 0xD00D00D00D00D00Dp-148L},
    {0xD00D00D00D00D00Dp-79L, 0xD00D00D00D00D00Dp-151L},
};

// 1/n! for n = 9..15, single values: the terms they carry are below 2^-70 of the sum, so
// one rounding of each leaves an error far below the pair's.
constexpr Extended kInverseFactorialTail[] = {
    0xB8EF1D2AB6399C7Dp-82L,  0x93F27DBBC4FAE397p-85L, 0xD7322B3FAA271C7Fp-89L,
    0x8F76C77FC6C4BDAAp-92L,  0xB092309D43684BE5p-96L, 0xC9CBA54603E4E906p-100L,
    0xD73F9F399DC0F88Fp-104L,
};

// 2/(2n+1) for n = 0..12 as pairs: 2 atanh u = sum of 2/(2n+1) u^(2n+1).
constexpr ExtendedPair kAtanhCoefficient[] = {
    {0x8000000000000000p-62L, 0.0L},
    {0xAAAAAAAAAAAAAAABp-64L, -0xAAAAAAAAAAAAAAABp-129L},
    {0xCCCCCCCCCCCCCCCDp-65L, -0xCCCCCCCCCCCCCCCDp-131L},
    {0x9249249249249249p-65L, 0x9249249249249249p-131L},
    {0xE38E38E38E38E38Ep-66L, 0xE38E38E38E38E38Ep-132L},
    {0xBA2E8BA2E8BA2E8Cp-66L, -0xBA2E8BA2E8BA2E8Cp-131L},
    {0x9D89D89D89D89D8Ap-66L, -0x9D89D89D89D89D8Ap-132L},
    {0x8888888888888889p-66L, -0xEEEEEEEEEEEEEEEFp-131L},
    {0xF0F0F0F0F0F0F0F1p-67L, -0xF0F0F0F0F0F0F0F1p-135L},
    {0xD79435E50D79435Ep-67L, 0xA1AF286BCA1AF287p-132L},
    {0xC30C30C30C30C30Cp-67L, 0xC30C30C30C30C30Cp-133L},
    {0xB21642C8590B2164p-67L, 0xB21642C8590B2164p-133L},
    {0xA3D70A3D70A3D70Ap-67L, 0xF5C28F5C28F5C28Fp-133L},
};

// 2/(2n+1) for n = 13..25, single values: with u^2 < 0.0295 the terms they carry are
// below 2^-70 of the sum, so one rounding of each leaves an error far below the pair's.
constexpr Extended kAtanhCoefficientTail[] = {
    0x97B425ED097B425Fp-67L, 0x8D3DCB08D3DCB08Dp-67L, 0x8421084210842108p-67L,
    0xF83E0F83E0F83E10p-68L, 0xEA0EA0EA0EA0EA0Fp-68L, 0xDD67C8A60DD67C8Ap-68L,
    0xD20D20D20D20D20Dp-68L, 0xC7CE0C7CE0C7CE0Cp-68L, 0xBE82FA0BE82FA0BFp-68L,
    0xB60B60B60B60B60Bp-68L, 0xAE4C415C9882B931p-68L, 0xA72F05397829CBC1p-68L,
    0xA0A0A0A0A0A0A0A1p-68L,
};

using arith::Extended80Bits;
constexpr int kMinNormalExponent = Extended80Bits::kMinNormalExponent;
constexpr int kSubnormalExponent = Extended80Bits::kDenormalExponent;

// 2^k for kMinNormalExponent <= k <= 16383.
Extended PowerOfTwo(int k) {
  return arith::ExtendedFromBits(Extended80Bits::PowerOfTwo(k));
}

// x = 2^k * m with m in [1, 2), for finite x > 0 (subnormals included).
Extended Decompose(Extended x, int& k) {
  Extended80Bits bits = arith::ExtendedBits(x);
  int adjust = 0;
  if (bits.BiasedExponent() == 0) {  // subnormal: make it normal first
    x *= 0x1p64L;
    adjust = 64;
    bits = arith::ExtendedBits(x);
  }
  k = bits.BiasedExponent() - Extended80Bits::kExponentBias - adjust;
  bits.sign_exponent = Extended80Bits::kExponentBias;
  return arith::ExtendedFromBits(bits);
}

// v * 2^k rounded once onto the grid of the subnormals (the multiples of 2^-16445), for a
// subnormal result: k - kSubnormalExponent <= 63, and v.hi < 1 where it is 63. Rounding v.hi
// to 64 bits first and then to the coarser grid could round twice.
Extended ScaleIntoSubnormals(ExtendedPair v, int k) {
  // Scaled so that the grid becomes the integers, which adding 2^63 rounds to.
  constexpr Extended kIntegerShift = 0x1p63L;
  const int shift = k - kSubnormalExponent;
  const Extended high = v.hi * PowerOfTwo(shift);
  const Extended low = v.lo * PowerOfTwo(shift);
  const Extended rounded = kIntegerShift + high;
  const Extended error = high - (rounded - kIntegerShift);  // exact
  const Extended integer = (rounded + (error + low)) - kIntegerShift;
  // integer * 2^-16445, exact, in two steps that stay representable.
  return (integer * 0x1p-63L) * PowerOfTwo(kMinNormalExponent);
}

}  // namespace

__attribute__((noinline)) Extended ExpExtended(Extended x) {
  // e^x is below half the least subnormal: zero, quietly.
  if (x < -11400.0L) return 0.0L;
  // Still far beyond the range, so the final scaling overflows; keeps k small.
  if (x > 11400.0L) x = 11400.0L;
  if (Magnitude(x) < 0x1p-70L) return 1.0L + x;  // e^x = 1 + x to far below half an ulp

  // Step 1: x = k ln 2 + r, |r| <= ln 2 / 2 (about). Adding 1.5 * 2^63 rounds to an integer.
  constexpr Extended kRoundingShift = 0x1.8p63L;
  const Extended k_value = (x * kInvLn2 + kRoundingShift) - kRoundingShift;
  const int k = static_cast<int>(k_value);
  // x - k * kLn2High is exact (the two are close), as are both products.
  ExtendedPair r = TwoSum(x - k_value * kLn2High, -(k_value * kLn2Middle));
  r = TwoSum(r.hi, r.lo - k_value * kLn2Low);

  // Step 2: e^r - 1 for s = r / 2^5 by its Taylor series to s^15 (the first term left out
  // is below 2^-142 of the sum), then five times (1 + p)^2 - 1 = p (p + 2), which keeps
  // the relative accuracy of the small p. The terms from s^9 on, below 2^-70 of the sum,
  // are summed in single values: fewer pair operations than a smaller s with fewer terms
  // and more squarings.
  constexpr int kSquarings = 5;
  const ExtendedPair s = {r.hi * 0x1p-5L, r.lo * 0x1p-5L};
  constexpr int kTailTerms =
      static_cast<int>(sizeof kInverseFactorialTail / sizeof kInverseFactorialTail[0]);
  Extended tail = kInverseFactorialTail[kTailTerms - 1];
  for (int n = kTailTerms - 2; n >= 0; --n) tail = tail * s.hi + kInverseFactorialTail[n];
  constexpr int kTerms = static_cast<int>(sizeof kInverseFactorial / sizeof kInverseFactorial[0]);
  ExtendedPair p = {tail, 0.0L};
  for (int n = kTerms - 1; n >= 1; --n) p = Add(Multiply(p, s), kInverseFactorial[n]);
  p = Multiply(p, s);
  for (int i = 0; i < kSquarings; ++i) p = Multiply(p, Add(p, {2.0L, 0.0L}));
  const ExtendedPair e_r = Add({1.0L, 0.0L}, p);  // e_r.hi is e^r rounded to 64 bits

  // Step 3: scale by 2^k.
  if (k < kMinNormalExponent || (k == kMinNormalExponent && e_r.hi < 1.0L))
    return ScaleIntoSubnormals(e_r, k);
  // Two exact steps; the second overflows when e^x exceeds the 80-bit range. The fault
  // arrives here, in this routine's own frame, and not at the caller's next operation.
  return Settled((e_r.hi * PowerOfTwo(k / 2)) * PowerOfTwo(k - k / 2));
}

__attribute__((noinline)) Extended LnExtended(Extended x) {
  // Step 1: x = 2^k m with m in [sqrt(1/2), sqrt(2)).
  int k;
  Extended m = Decompose(x, k);
  if (m >= kSqrt2) {
    m *= 0.5L;
    ++k;
  }

  // Step 2: ln m = 2 atanh u with u = (m - 1) / (m + 1), |u| < 0.1716; m - 1 is exact.
  const ExtendedPair u = Divide(m - 1.0L, TwoSum(m, 1.0L));
  const ExtendedPair u_squared = Multiply(u, u);
  constexpr int kTailTerms =
      static_cast<int>(sizeof kAtanhCoefficientTail / sizeof kAtanhCoefficientTail[0]);
  Extended tail = kAtanhCoefficientTail[kTailTerms - 1];
  for (int n = kTailTerms - 2; n >= 0; --n) tail = tail * u_squared.hi + kAtanhCoefficientTail[n];
  constexpr int kTerms = static_cast<int>(sizeof kAtanhCoefficient / sizeof kAtanhCoefficient[0]);
  ExtendedPair sum = {tail, 0.0L};
  for (int n = kTerms - 1; n >= 0; --n) sum = Add(Multiply(sum, u_squared), kAtanhCoefficient[n]);
  const ExtendedPair ln_m = Multiply(sum, u);

  // Step 3: + k ln 2; the two leading products are exact.
  const Extended k_value = k;
  ExtendedPair k_ln2 = TwoSum(k_value * kLn2High, k_value * kLn2Middle);
  k_ln2 = FastTwoSum(k_ln2.hi, k_ln2.lo + k_value * kLn2Low);
  return Add(k_ln2, ln_m).hi;
}

}  // namespace solver
