// ln x in the 80-bit format: x = 2^k m with m in [sqrt(1/2), sqrt(2)); m c = 1 + z exactly
// for a c of 16 bits near 1/m, so that |z| < 2^-5.99, and ln x = k ln 2 - ln c + ln(1 + z),
// with ln(1 + z) from its series in fixed point.
//
// The constants are printed by tests/solver/extended_math_reference.py constants (Python's
// decimal module at 140 digits, each rounded to nearest).
#include "solver/extended_math.h"

#include <bit>
#include <cstdint>
#include <iterator>

#include "arith/formats.h"
#include "solver/fixed_point.h"

namespace solver {
namespace {

using arith::Extended80Bits;
using namespace fixed_point;  // the kit's integers and operations

constexpr int kExponentBias = Extended80Bits::kExponentBias;
constexpr int kMinNormalExponent = Extended80Bits::kMinNormalExponent;

// m >= sqrt 2 where the significand is at least this (the 80-bit value nearest sqrt 2).
constexpr std::uint64_t kSqrt2Significand = 0xB504F333F9DE6484;

// ln 2 in Q176, most significant word first: k ln 2 to within 2^-162 for |k| < 2^15.
constexpr std::uint64_t kLn2[] = {0x0000B17217F7D1CF, 0x79ABC9E3B39803F2, 0xF6AF40F343267299};

// C for c = C / 2^15, and -ln c in Q127 (two's complement), at i - 32 + halved for
// i = round(significand / 2^58): first for m = significand / 2^63 in [1, sqrt 2) (i = 32..45,
// C = round(2^20 / i)), then for m = significand / 2^64 in [sqrt(1/2), 1) (i = 45..64,
// C = round(2^21 / i)).
constexpr std::uint16_t kLnC[] = {
    32768, 31775, 30840, 29959, 29127, 28340, 27594, 26887, 26214, 25575, 24966, 24385,
    23831, 23302, 46603, 45590, 44620, 43691, 42799, 41943, 41121, 40330, 39569, 38836,
    38130, 37449, 36792, 36158, 35545, 34953, 34380, 33825, 33288, 32768,
};
constexpr UInt128 kMinusLnC[] = {
    {0x0000000000000000, 0x0000000000000000},  // i = 32
    {0x03F05B61CF46600C, 0x49CA4D23A3D59431},  // i = 33
    {0x07C30C304458D443, 0x29DD20A01466682F},  // i = 34
    {0x0B78C14590F5B3AB, 0x4EC8563A760ABEBF},  // i = 35
    {0x0F13A3B71979739F, 0xA00EAAA210617116},  // i = 36
    {0x129532F823F522A1, 0x5B51C650E5EAACC9},  // i = 37
    {0x15FF5070AB93D473, 0x1EACB4B832362165},  // i = 38
    {0x1951D29D3C968149, 0x14A31D3966BF19BF},  // i = 39
    {0x1C9077C7DA9A4C56, 0xF082E33759534E2E},  // i = 40
    {0x1FB9206D5E7E2A8F, 0xFFF136E241170E63},  // i = 41
    {0x22CED9575B4C1CB1, 0xE45A55931ED82786},  // i = 42
    {0x25D26D76307AC1B0, 0xB888B8C01EDF36C8},  // i = 43
    {0x28C377845CBD96FA, 0x21167579AFE5BDD0},  // i = 44
    {0x2BA30B7EE113780B, 0xD888BC6D4CDFEF65},  // i = 45
    {0xD2EAB382D93BDE30, 0xE36172D7F90E3B3F},  // i = 45
    {0xD5BAD3F197B852A3, 0xE048CE5A3F8E411C},  // i = 46
    {0xD87B8B11A29CFAD5, 0x69E128850FDA2847},  // i = 47
    {0xDB2CFBDDA648D5BA, 0x34D3BCF05CDDFABA},  // i = 48
    {0xDDD0E6FBB0470843, 0xEE3ED35C6FA51E5B},  // i = 49
    {0xE066EB934C8C8685, 0x11692EC4A9BE0D98},  // i = 50
    {0xE2EF7C0DB1317BB9, 0x96003A35481E449E},  // i = 51
    {0xE56BF2C379261BE6, 0x298ADDA926E27767},  // i = 52
    {0xE7DC2A9AAFEC3E1A, 0xE20DD384571B088D},  // i = 53
    {0xEA40DF94AFC24EAF, 0x2837BDB48F0C38C1},  // i = 54
    {0xEC9A0B4FEAAFE9D3, 0x02877F3822EAF379},  // i = 55
    {0xEEE8917DDC1B84CC, 0x773F68B49E33E483},  // i = 56
    {0xF12C8C4E41DCAF82, 0xA6D5C7CAB0E0E911},  // i = 57
    {0xF36620D15C5B3968, 0xF1F2ADD8FFE31216},  // i = 58
    {0xF5966B517050A9C8, 0x2C18490F6E41E6E6},  // i = 59
    {0xF7BCC3A561E2E026, 0x6B6DCF8ECC3BAC62},  // i = 60
    {0xF9DA657B0913129D, 0x7777E258FCB8DFCB},  // i = 61
    {0xFBEFB09D866EEEE6, 0xA4DBAD3576221CE1},  // i = 62
    {0xFDFC1534F194F7C1, 0x6C8368A59D82EF32},  // i = 63
    {0x0000000000000000, 0x0000000000000000},  // i = 64
};
constexpr std::uint16_t kLnTableOne = 1u << 15;  // c = 1: the entries at m = 1

// 1/(n+1) for n = 1..9 in Q127, the coefficients of ln(1 + z) = sum of -(-z)^(n+1) / (n+1)
// whose terms need all 128 bits.
constexpr UInt128 kLnCoefficient[] = {
    {0x4000000000000000, 0x0000000000000000},  // 1/2
    {0x2AAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAB},  // 1/3
    {0x2000000000000000, 0x0000000000000000},  // 1/4
    {0x1999999999999999, 0x999999999999999A},  // 1/5
    {0x1555555555555555, 0x5555555555555555},  // 1/6
    {0x1249249249249249, 0x2492492492492492},  // 1/7
    {0x1000000000000000, 0x0000000000000000},  // 1/8
    {0x0E38E38E38E38E38, 0xE38E38E38E38E38E},  // 1/9
    {0x0CCCCCCCCCCCCCCC, 0xCCCCCCCCCCCCCCCD},  // 1/10
};

// 1/(n+1) for n = 10..20 in Q67: their terms are below 2^-59 of the sum; an error of a unit
// of 2^-67 in them leaves less than 2^-126 of the result. The first term left out is below
// 2^-130 of it.
constexpr std::uint64_t kLnCoefficientTail[] = {
    0xBA2E8BA2E8BA2E8C,  // 1/11
    0xAAAAAAAAAAAAAAAB,  // 1/12
    0x9D89D89D89D89D8A,  // 1/13
    0x9249249249249249,  // 1/14
    0x8888888888888889,  // 1/15
    0x8000000000000000,  // 1/16
    0x7878787878787878,  // 1/17
    0x71C71C71C71C71C7,  // 1/18
    0x6BCA1AF286BCA1AF,  // 1/19
    0x6666666666666666,  // 1/20
    0x6186186186186186,  // 1/21
};

// The sum of (-z)^(n-1) / (n+1) for n = 1..20 (about (z - ln(1 + z)) / z^2) in Q127, for
// |z| up to 2^-5.99 (the terms of odd n take the sign of -z).
UInt128 LnSeries(UInt128 z, std::uint64_t negative) {
  return Series(z, ~negative, kLnCoefficient, std::size(kLnCoefficient), kLnCoefficientTail,
                std::size(kLnCoefficientTail), 3);
}

}  // namespace

__attribute__((noinline)) Extended LnExtended(Extended x) {
  // Step 1: x = 2^k m with m in [sqrt(1/2), sqrt(2)), as a 64-bit significand.
  const Extended80Bits bits = arith::ExtendedBits(x);
  std::uint64_t significand = bits.significand;
  int e = bits.BiasedExponent() - kExponentBias;
  // Zero, and an unnormal (no integer bit): x / x is an invalid operation, whose fault
  // arrives in this routine's frame.
  if (significand == 0 || (bits.BiasedExponent() != 0 && (significand & kTopBit) == 0))
    return Settled(x / x);
  if (bits.BiasedExponent() == 0) {  // subnormal: normalize
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    e = kMinNormalExponent - shift;
  }
  const int halved = significand >= kSqrt2Significand ? 1 : 0;  // m = significand / 2^64
  const int k = e + halved;

  // Step 2: z = m c - 1, exact, in Q127 (two's complement).
  const unsigned i = static_cast<unsigned>(((significand >> 57) + 1) >> 1);  // 32..64
  const unsigned entry = i - 32 + halved;
  UInt128 z = (Multiply64(significand, kLnC[entry]) << (49 - halved)) - kOne127;
  const bool z_negative = (z.high & kTopBit) != 0;
  if (z_negative) z = UInt128{} - z;
  const UInt128 z_q128 = z << 1;
  const std::uint64_t z_sign = SignMask(z_negative);
  const UInt128 series = LnSeries(z_q128, z_sign);  // ln(1 + z) = z - z^2 · series

  if (k == 0 && kLnC[entry] == kLnTableOne) {
    // Step 3, near 1: ln x = z - z^2 · series, exactly in Q255 but for the series' error,
    // which the factor z^2 makes small beside z: the result keeps its relative accuracy,
    // also where z - z^2 / 2 is a half.
    const std::uint64_t d = (z >> 63).low;                         // |z| = d / 2^64, d < 2^57
    if (d == 0) return 0.0L;                                       // ln 1
    const UInt256 linear = {UInt128{d >> 1, d << 63}, UInt128{}};  // d · 2^191
    const UInt256 square = MultiplyFull(Multiply64(d, d), series);
    return arith::ExtendedFromBits(
        RoundedToNearest(z_negative ? linear + square : linear - square, -255, z_negative));
  }

  // Step 3: ln x = k ln 2 - ln c + z (1 - z · series) in Q176, then rounded once.
  const UInt128 factor = kOne127 + WithSign(MultiplyHigh(z_q128, series), ~z_sign);
  UInt128 small = MultiplyHigh(z_q128, factor);        // |z| (1 - z · series) in Q127
  small = WithSign(small, z_sign) + kMinusLnC[entry];  // below 0.36 in magnitude
  const std::uint64_t sign_word = SignMask((small.high & kTopBit) != 0);
  UInt256 sum = {UInt128{sign_word, sign_word << 49 | small.high >> 15},  // small · 2^49
                 UInt128{small.high << 49 | small.low >> 15, small.low << 49}};
  const std::uint64_t k_magnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
  const UInt128 low = Multiply64(k_magnitude, kLn2[2]);
  const UInt128 middle = Multiply64(k_magnitude, kLn2[1]) + UInt128(low.high);
  UInt256 k_ln2 = {UInt128(k_magnitude * kLn2[0]) + UInt128(middle.high),
                   UInt128{middle.low, low.low}};
  sum = k < 0 ? sum - k_ln2 : sum + k_ln2;
  const bool negative = sum.IsNegative();
  return arith::ExtendedFromBits(
      RoundedToNearest(negative ? UInt256{} - sum : sum, -176, negative));
}

}  // namespace solver
