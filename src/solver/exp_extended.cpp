// e^x in the 80-bit format: x = (16 k + j) ln 2 / 16 + r with |r| <= ln 2 / 32, so
// e^x = 2^k · 2^(j/16) · e^r, with e^r from its Taylor series in fixed point.
//
// The constants are printed by tests/solver/extended_math_reference.py constants (Python's
// decimal module at 140 digits, each rounded to nearest).
#include "solver/extended_math.h"

#include <cstdint>
#include <iterator>

#include "arith/formats.h"
#include "solver/fixed_point.h"

namespace solver {
namespace {

using arith::Extended80Bits;
using namespace fixed_point;  // the kit's integers and operations

constexpr int kExponentBias = Extended80Bits::kExponentBias;
constexpr int kMaxExponent = Extended80Bits::kMaxBiasedExponent - 1 - kExponentBias;

// 16 / ln 2 in Q59: |x| · 16 / ln 2 from a 64-bit product, to pick the nearest multiple.
constexpr std::uint64_t kSixteenOverLn2 = 0xB8AA3B295C17F0BC;
// ln 2 / 16 in Q192, most significant word first: N · ln 2 / 16 in Q128 to within 2^-127
// for N < 2^20.
constexpr std::uint64_t kLn2OverSixteen[] = {0x0B17217F7D1CF79A, 0xBC9E3B39803F2F6A,
                                             0xF40F343267298B63};

// 2^(j/16) for j = 0..15 in Q127.
constexpr UInt128 kPowersOfTwo[] = {
    {0x8000000000000000, 0x0000000000000000}, {0x85AAC367CC487B14, 0xC5C95B8C2154C1B2},
    {0x8B95C1E3EA8BD6E6, 0xFBE4628758A53C90}, {0x91C3D373AB11C336, 0x0FD6D8E0AE5AC9D8},
    {0x9837F0518DB8A96F, 0x46AD23182E42F6F6}, {0x9EF5326091A111AD, 0xA0911F09EBB9FDD1},
    {0xA5FED6A9B15138EA, 0x1CBD7F621710701B}, {0xAD583EEA42A14AC6, 0x4980A8C8F59A2EC4},
    {0xB504F333F9DE6484, 0x597D89B3754ABE9F}, {0xBD08A39F580C36BE, 0xA8811FB66D0FAF7A},
    {0xC5672A115506DADD, 0x3E2AD0C964DD9F37}, {0xCE248C151F8480E3, 0xE235838F95F2C6ED},
    {0xD744FCCAD69D6AF4, 0x39A68BB9902D3FDE}, {0xE0CCDEEC2A94E111, 0x065895048DD333CA},
    {0xEAC0C6E7DD24392E, 0xD02D75B3706E54FB}, {0xF5257D152486CC2C, 0x7B9D0C7AED980FC3},
};

// 1/n! for n = 2..8 in Q127, the Taylor coefficients of e^r whose terms need all 128 bits.
constexpr UInt128 kInverseFactorial[] = {
    {0x4000000000000000, 0x0000000000000000},  // 1/2!
    {0x1555555555555555, 0x5555555555555555},  // 1/3!
    {0x0555555555555555, 0x5555555555555555},  // 1/4!
    {0x0111111111111111, 0x1111111111111111},  // 1/5!
    {0x002D82D82D82D82D, 0x82D82D82D82D82D8},  // 1/6!
    {0x0006806806806806, 0x8068068068068068},  // 1/7!
    {0x0000D00D00D00D00, 0xD00D00D00D00D00D},  // 1/8!
};

// 1/n! for n = 9..15 in Q79: those terms are below 2^-68 of the sum, and an error of a
// unit of 2^-79 in them leaves less than 2^-128.
constexpr std::uint64_t kInverseFactorialTail[] = {
    0x171DE3A556C73390,  // 1/9!
    0x024FC9F6EF13EB8E,  // 1/10!
    0x0035CC8ACFEA89C7,  // 1/11!
    0x00047BB63BFE3626,  // 1/12!
    0x00005849184EA1B4,  // 1/13!
    0x0000064E5D2A301F,  // 1/14!
    0x0000006B9FCF9CCF,  // 1/15!
};

// The sum of r^(n-2) / n! for n = 2..15 (about (e^r - 1 - r) / r^2) in Q127, for |r| up to
// ln 2 / 32. The first term of e^r left out is below 2^-132.
UInt128 ExpSeries(UInt128 r, std::uint64_t negative) {
  return Series(r, negative, kInverseFactorial, std::size(kInverseFactorial), kInverseFactorialTail,
                std::size(kInverseFactorialTail), 15);
}

// e^x for N = 0 (|x| below ln 2 / 32) and |x| = significand · 2^(e - 63) >= 2^-70, x_fixed
// being |x| in Q128: e^x = 1 + x + x^2 · series, where the series needs only its absolute
// accuracy: x and x^2 are exact, and the sum in Q250 keeps every bit that can tell which side
// of a half e^x lies, also where 1 + x + x^2 / 2 is one.
[[gnu::noinline]] Extended80Bits ExpNearOne(std::uint64_t significand, int e, bool negative,
                                            UInt128 x_fixed) {
  const UInt128 series = ExpSeries(x_fixed, SignMask(negative));
  const UInt256 one = {UInt128{std::uint64_t{1} << 58, 0}, UInt128{}};
  const UInt256 linear = ShiftedLeft({UInt128{}, UInt128(significand)}, e + 187);
  const UInt256 square =
      ShiftedRight(MultiplyFull(Multiply64(significand, significand), series), 3 - 2 * e);
  const UInt256 sum = (negative ? one - linear : one + linear) + square;
  return RoundedToNearest(sum, -250, false);
}

// e^x = 2^k · v / 2^126 with v = 2^(j/16) e^r in Q126, in [2^-1/32, 2^31/32) · 2^126.
struct ScaledPower {
  UInt128 v;
  int k;
};

// For x = (16 k + j) ln 2 / 16 + r, N = 16 k + j in magnitude, and |x| in Q128 modulo 2^128.
[[gnu::noinline]] ScaledPower ExpReduced(UInt128 x_fixed, std::uint64_t n, bool negative) {
  // r = |x| - N ln 2 / 16 in Q128: reckoned modulo 2^128, since the difference is small and
  // the bits above 2^0 cancel.
  const UInt128 n_ln2 = UInt128(n * kLn2OverSixteen[0], 0) + Multiply64(n, kLn2OverSixteen[1]) +
                        UInt128(Multiply64(n, kLn2OverSixteen[2]).high);
  UInt128 r = x_fixed - n_ln2;
  const bool r_below = (r.high & kTopBit) != 0;  // |x| below N ln 2 / 16
  if (r_below) r = UInt128{} - r;
  const std::int64_t n_signed =
      negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);

  // e^r = 1 + r (1 + r · series).
  const std::uint64_t r_negative = SignMask(negative != r_below);
  const UInt128 series = ExpSeries(r, r_negative);
  const UInt128 first = kOne127 + WithSign(MultiplyHigh(r, series), r_negative);
  const UInt128 e_r = kOne127 + WithSign(MultiplyHigh(r, first), r_negative);
  return {MultiplyHigh(kPowersOfTwo[n_signed & 15], e_r), static_cast<int>(n_signed >> 4)};
}

// 2^exponent · significand / 2^63 for an exponent beyond the range, in two exact 80-bit
// steps of which the second overflows. Inlined, so that the fault arrives in the frame of
// the routine that needs it.
[[gnu::always_inline]] inline Extended Overflowed(std::uint64_t significand, int exponent) {
  const Extended m = arith::ExtendedFromBits({significand, kExponentBias});
  const Extended first = arith::ExtendedFromBits(Extended80Bits::PowerOfTwo(exponent / 2));
  const Extended second =
      arith::ExtendedFromBits(Extended80Bits::PowerOfTwo(exponent - exponent / 2));
  return Settled((m * first) * second);
}

// |x| beyond which e^x is zero or beyond the range: 11400 · 2^-13, as the significand of
// an exponent of 13.
constexpr std::uint64_t kCutOffSignificand = std::uint64_t{11400} << 50;

}  // namespace

__attribute__((noinline)) Extended ExpExtended(Extended x) {
  const Extended80Bits bits = arith::ExtendedBits(x);
  const bool negative = bits.IsNegative();
  const int e = bits.BiasedExponent() - kExponentBias;  // |x| in [2^e, 2^(e+1)) when normal
  const std::uint64_t significand = bits.significand;

  // A NaN: its conversion to an integer is an invalid operation, whose fault arrives here.
  if (bits.BiasedExponent() == Extended80Bits::kMaxBiasedExponent && (significand << 1) != 0)
    return Settled(static_cast<Extended>(static_cast<int>(x)));
  // Zero, subnormal or below 2^-70: e^x = 1 + x to far below half an ulp.
  if (e < -70) return 1.0L + x;

  // Infinite or beyond 11400: e^x is below half the least subnormal, or far beyond the range.
  const bool beyond = e > 13 || (e == 13 && significand > kCutOffSignificand);
  if (beyond && negative) return 0.0L;
  if (!beyond) {
    // Step 1: N = |x| · 16 / ln 2 rounded to an integer (off by one at worst, just beside a
    // half, which leaves r a hair beyond ln 2 / 32); below 2^-6, N = 0.
    std::uint64_t n = 0;
    if (e >= -6) n = ((Multiply64(significand, kSixteenOverLn2) >> (121 - e)).low + 1) >> 1;

    // Step 2: |x| in Q128, exact from 2^-65 on.
    const UInt128 x_fixed =
        e >= -65 ? UInt128(significand) << (e + 65) : UInt128(significand >> (-65 - e));
    if (n == 0) return arith::ExtendedFromBits(ExpNearOne(significand, e, negative, x_fixed));

    // Step 3: e^x = 2^k · v / 2^126, rounded once, to the subnormals' grid where it lies
    // below the least normal value.
    const ScaledPower power = ExpReduced(x_fixed, n, negative);
    const Extended80Bits result = RoundedToNearest({power.v, UInt128{}}, power.k - 254, false);
    if (result.BiasedExponent() != Extended80Bits::kMaxBiasedExponent)
      return arith::ExtendedFromBits(result);
  }
  // Beyond the range: two exact scalings, the second of which overflows. The fault arrives
  // here, in this routine's own frame, and not at the caller's next operation.
  return Overflowed(kTopBit, kMaxExponent + 64);
}

}  // namespace solver
