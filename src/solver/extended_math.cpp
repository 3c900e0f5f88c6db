// e^x and ln x in the 80-bit format, correctly rounded but for astronomically rare hard cases.
//
// Both reduce the argument to a small one by a table, sum a short series in integer fixed
// point on 128-bit words and build the 64-bit significand with one rounding (to nearest,
// ties to even) from about 123 correct bits; near 1, where a result can lie next to a half
// for a simple argument, the sum is exact but for a term far below what decides it. No
// operation of the 80-bit arithmetic is on the way, so the two cost the same on the x87 and
// on the software arithmetic. The only 80-bit operations left are those that must fault or
// stay as they were: e^x beyond the range, and e^x for tiny or non-finite x.
//
// The constants are printed by tests/solver/extended_math_reference.py constants (Python's
// decimal module at 140 digits, each rounded to nearest).
#include "solver/extended_math.h"

#include <bit>
#include <cstdint>
#include <iterator>

namespace solver {
namespace {

using arith::Extended80Bits;
using arith::Multiply64;
using arith::UInt128;

constexpr int kExponentBias = Extended80Bits::kExponentBias;
constexpr int kMinNormalExponent = Extended80Bits::kMinNormalExponent;
constexpr int kMaxExponent = Extended80Bits::kMaxBiasedExponent - 1 - kExponentBias;
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr UInt128 kOne127 = {kTopBit, 0};  // 1 with 127 fraction bits

// Fixed-point helpers. A value "in Qn" is an unsigned integer v standing for v / 2^n.

// The high 128 bits of the 256-bit product a·b, short by less than 3 units: the three
// partial products that reach them, without the carries from the fourth and from below.
constexpr UInt128 MultiplyHigh(UInt128 a, UInt128 b) {
  return Multiply64(a.high, b.high) + UInt128(Multiply64(a.high, b.low).high) +
         UInt128(Multiply64(a.low, b.high).high);
}

// a·b / 2^65 for a 64-bit b, short by less than 2 units.
constexpr UInt128 MultiplyHigh(UInt128 a, std::uint64_t b) {
  return (Multiply64(a.high, b) + UInt128(Multiply64(a.low, b).high)) >> 1;
}

// v, or its negation modulo 2^128 where the mask is all ones: a sign applied without a branch.
constexpr UInt128 WithSign(UInt128 v, std::uint64_t mask) {
  return UInt128{v.high ^ mask, v.low ^ mask} - UInt128{mask, mask};
}

constexpr std::uint64_t SignMask(bool negative) {
  return negative ? ~std::uint64_t{0} : 0;
}

// A 256-bit integer, unsigned or two's complement: the exact sums of the results near 1 and
// the logarithm's sum, which spans 2^14 down to 2^-176.
struct UInt256 {
  UInt128 high;  // bits 255..128
  UInt128 low;   // bits 127..0

  friend constexpr UInt256 operator+(UInt256 a, UInt256 b) {
    const UInt128 low = a.low + b.low;
    return {a.high + b.high + UInt128(low < a.low ? 1 : 0), low};
  }
  friend constexpr UInt256 operator-(UInt256 a, UInt256 b) {
    return {a.high - b.high - UInt128(a.low < b.low ? 1 : 0), a.low - b.low};
  }
  constexpr bool IsNegative() const { return (high.high & kTopBit) != 0; }
};

// v · 2^n modulo 2^256 (left) and floor(v / 2^n) (right), for n in 0..255, a word at a time.
constexpr UInt256 Shifted(UInt256 v, int n, bool left) {
  const std::uint64_t in[4] = {v.low.low, v.low.high, v.high.low, v.high.high};  // least first
  std::uint64_t out[4] = {};
  const int words = n / 64, bits = n % 64;
  for (int i = 0; i < 4; ++i) {
    // Output word i takes the bits of input words i -/+ words and the one beyond it.
    const int near = left ? i - words : i + words, far = left ? near - 1 : near + 1;
    const std::uint64_t a = near >= 0 && near < 4 ? in[near] : 0;
    const std::uint64_t b = far >= 0 && far < 4 ? in[far] : 0;
    out[i] = bits == 0 ? a : left ? (a << bits | b >> (64 - bits)) : (a >> bits | b << (64 - bits));
  }
  return {UInt128{out[3], out[2]}, UInt128{out[1], out[0]}};
}
constexpr UInt256 ShiftedLeft(UInt256 v, int n) {
  return Shifted(v, n, true);
}
constexpr UInt256 ShiftedRight(UInt256 v, int n) {
  return Shifted(v, n, false);
}

// The exact product a·b.
constexpr UInt256 MultiplyFull(UInt128 a, UInt128 b) {
  const UInt128 low = Multiply64(a.low, b.low);
  const UInt128 high = Multiply64(a.high, b.high);
  const UInt128 middle = Multiply64(a.low, b.high) + UInt128(low.high);  // no carry out
  const UInt128 cross = Multiply64(a.high, b.low);
  const UInt128 sum = middle + cross;
  return {high + UInt128(sum.high) + UInt128(sum < cross ? 1 : 0, 0), UInt128{sum.low, low.low}};
}

// The 80-bit value nearest (-1)^negative · v · 2^exponent for v > 0: the top 64 bits after
// normalizing, or fewer in the range of the subnormals, rounded once to nearest, ties to
// even, by all the bits below them. Beyond the range: the biased exponent of infinity.
constexpr Extended80Bits RoundedToNearest(UInt256 v, int exponent, bool negative) {
  int zeros = 0;  // normalize: a word at a time (three at most), then within a word
  while (v.high.high == 0) {
    v = {UInt128{v.high.low, v.low.high}, UInt128{v.low.low, 0}};
    zeros += 64;
  }
  if (const int bits = std::countl_zero(v.high.high); bits != 0) {
    const int back = 64 - bits;
    v = {UInt128{v.high.high << bits | v.high.low >> back, v.high.low << bits | v.low.high >> back},
         UInt128{v.low.high << bits | v.low.low >> back, v.low.low << bits}};
    zeros += bits;
  }
  exponent += 255 - zeros;  // of the leading bit
  bool below = v.low != UInt128{};
  if (exponent < kMinNormalExponent) {  // the subnormals' grid is coarser
    const int coarser = kMinNormalExponent - exponent;
    v = ShiftedRight(v, coarser < 255 ? coarser : 255);
    below = below || v.low != UInt128{};
    exponent = kMinNormalExponent - 1;  // biased 0
  }
  std::uint64_t significand = v.high.high;
  const std::uint64_t rest = v.high.low;
  if (rest > kTopBit || (rest == kTopBit && (below || (significand & 1) != 0))) {
    if (++significand == 0) {
      significand = kTopBit;
      ++exponent;
    } else if (significand == kTopBit && exponent < kMinNormalExponent) {
      ++exponent;  // a subnormal rounded up to the least normal value
    }
  }
  if (exponent > kMaxExponent) exponent = Extended80Bits::kMaxBiasedExponent - kExponentBias;
  return {significand, static_cast<std::uint16_t>((negative ? Extended80Bits::kSignMask : 0) |
                                                  (exponent + kExponentBias))};
}

// ---- e^x ----
//
// x = (16 k + j) ln 2 / 16 + r with |r| <= ln 2 / 32, so e^x = 2^k · 2^(j/16) · e^r.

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

// The sum of head[n] t^n + tail[m] t^(m + head_count), t = (-1)^negative u for |u| in Q128,
// by Horner's rule from the last coefficient: the tail's (in Q(64 + tail_shift), for the
// small terms) on 64-bit words, the head's (in Q127) on 128-bit ones. The sum is in Q127.
UInt128 Series(UInt128 u, std::uint64_t negative, const UInt128* head, int head_count,
               const std::uint64_t* tail, int tail_count, int tail_shift) {
  // One loop for each sign, so that no level pays for applying it.
  std::uint64_t low = tail[tail_count - 1];
  if (negative != 0) {
    for (int n = tail_count - 2; n >= 0; --n) low = tail[n] - Multiply64(u.high, low).high;
  } else {
    for (int n = tail_count - 2; n >= 0; --n) low = tail[n] + Multiply64(u.high, low).high;
  }
  UInt128 sum = head[head_count - 1] + WithSign(MultiplyHigh(u, low) >> tail_shift, negative);
  if (negative != 0) {
    for (int n = head_count - 2; n >= 0; --n) sum = head[n] - MultiplyHigh(u, sum);
  } else {
    for (int n = head_count - 2; n >= 0; --n) sum = head[n] + MultiplyHigh(u, sum);
  }
  return sum;
}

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

// ---- ln x ----
//
// x = 2^k m with m in [sqrt(1/2), sqrt(2)); m c = 1 + z exactly for a c of 16 bits near 1/m,
// so that |z| < 2^-5.99, and ln x = k ln 2 - ln c + ln(1 + z).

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

__attribute__((noinline)) Extended ExpExtended(Extended x) {
  const Extended80Bits bits = arith::ExtendedBits(x);
  const bool negative = bits.IsNegative();
  const int e = bits.BiasedExponent() - kExponentBias;  // |x| in [2^e, 2^(e+1)) when normal
  const std::uint64_t significand = bits.significand;

  // A NaN is an invalid operand of the conversion to an integer, as it always was here.
  if (bits.BiasedExponent() == Extended80Bits::kMaxBiasedExponent && (significand << 1) != 0)
    return Settled(static_cast<Extended>(static_cast<int>(x)));
  // Zero, subnormal or below 2^-70: e^x = 1 + x to far below half an ulp.
  if (e < -70) return Settled(1.0L + x);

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

__attribute__((noinline)) Extended LnExtended(Extended x) {
  // Step 1: x = 2^k m with m in [sqrt(1/2), sqrt(2)), as a 64-bit significand.
  const Extended80Bits bits = arith::ExtendedBits(x);
  std::uint64_t significand = bits.significand;
  int e = bits.BiasedExponent() - kExponentBias;
  // Zero, and an unnormal (no integer bit), are invalid operands of 0 / 0 as they were of
  // the steps here before: the fault arrives in this routine's frame.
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
