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
constexpr std::uint64_t WithSign(std::uint64_t v, std::uint64_t mask) {
  return (v ^ mask) - mask;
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

constexpr int LeadingZeros(UInt256 v) {
  if (v.high.high != 0) return std::countl_zero(v.high.high);
  if (v.high.low != 0) return 64 + std::countl_zero(v.high.low);
  if (v.low.high != 0) return 128 + std::countl_zero(v.low.high);
  return 192 + std::countl_zero(v.low.low);
}

// The 80-bit value nearest (-1)^negative · v · 2^exponent for v > 0: the top 64 bits after
// normalizing, or fewer in the range of the subnormals, rounded once to nearest, ties to
// even, by all the bits below them. Beyond the range: the biased exponent of infinity.
constexpr Extended80Bits RoundedToNearest(UInt256 v, int exponent, bool negative) {
  const int zeros = LeadingZeros(v);
  v = ShiftedLeft(v, zeros);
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
// x = (32 k + j) ln 2 / 32 + r with |r| <= ln 2 / 64, so e^x = 2^k · 2^(j/32) · e^r.

// 32 / ln 2 in Q58: |x| · 32 / ln 2 from a 64-bit product, to pick the nearest multiple.
constexpr std::uint64_t kThirtyTwoOverLn2 = 0xB8AA3B295C17F0BC;
// ln 2 / 32 in Q192, most significant word first: N · ln 2 / 32 in Q128 to within 2^-127
// for N < 2^20.
constexpr std::uint64_t kLn2OverThirtyTwo[] = {0x058B90BFBE8E7BCD, 0x5E4F1D9CC01F97B5,
                                               0x7A079A193394C5B1};

// 2^(j/32) for j = 0..31 in Q127.
constexpr UInt128 kPowersOfTwo[] = {
    {0x8000000000000000, 0x0000000000000000}, {0x82CD8698AC2BA1D7, 0x3E2A475B46520BFF},
    {0x85AAC367CC487B14, 0xC5C95B8C2154C1B2}, {0x88980E8092DA8527, 0x5DF8D76C98C67563},
    {0x8B95C1E3EA8BD6E6, 0xFBE4628758A53C90}, {0x8EA4398B45CD53C0, 0x2DC0144C8783D4C6},
    {0x91C3D373AB11C336, 0x0FD6D8E0AE5AC9D8}, {0x94F4EFA8FEF70961, 0x2E8AFAD12551DE54},
    {0x9837F0518DB8A96F, 0x46AD23182E42F6F6}, {0x9B8D39B9D54E5538, 0xA2A817A2A3CC3F1F},
    {0x9EF5326091A111AD, 0xA0911F09EBB9FDD1}, {0xA27043030C496818, 0x9B7A04EF80CFDEA8},
    {0xA5FED6A9B15138EA, 0x1CBD7F621710701B}, {0xA9A15AB4EA7C0EF8, 0x541E24EC3531FA73},
    {0xAD583EEA42A14AC6, 0x4980A8C8F59A2EC4}, {0xB123F581D2AC258F, 0x87D037E96D215D8E},
    {0xB504F333F9DE6484, 0x597D89B3754ABE9F}, {0xB8FBAF4762FB9EE9, 0x1B879778566B65A2},
    {0xBD08A39F580C36BE, 0xA8811FB66D0FAF7A}, {0xC12C4CCA66709456, 0x7C457D59A50087B5},
    {0xC5672A115506DADD, 0x3E2AD0C964DD9F37}, {0xC9B9BD866E2F27A2, 0x80E1F92A0511697E},
    {0xCE248C151F8480E3, 0xE235838F95F2C6ED}, {0xD2A81D91F12AE45A, 0x12248E57C3DE4028},
    {0xD744FCCAD69D6AF4, 0x39A68BB9902D3FDE}, {0xDBFBB797DAF23755, 0x3D840D5A9E29AA64},
    {0xE0CCDEEC2A94E111, 0x065895048DD333CA}, {0xE5B906E77C8348A8, 0x1E5E8F4A4EDBB0ED},
    {0xEAC0C6E7DD24392E, 0xD02D75B3706E54FB}, {0xEFE4B99BDCDAF5CB, 0x46561CF6948DB913},
    {0xF5257D152486CC2C, 0x7B9D0C7AED980FC3}, {0xFA83B2DB722A033A, 0x7C25BB14315D7FCD},
};

// 1/n! for n = 2..9 in Q127, the Taylor coefficients of e^r whose terms need all 128 bits.
constexpr UInt128 kInverseFactorial[] = {
    {0x4000000000000000, 0x0000000000000000},  // 1/2!
    {0x1555555555555555, 0x5555555555555555},  // 1/3!
    {0x0555555555555555, 0x5555555555555555},  // 1/4!
    {0x0111111111111111, 0x1111111111111111},  // 1/5!
    {0x002D82D82D82D82D, 0x82D82D82D82D82D8},  // 1/6!
    {0x0006806806806806, 0x8068068068068068},  // 1/7!
    {0x0000D00D00D00D00, 0xD00D00D00D00D00D},  // 1/8!
    {0x0000171DE3A556C7, 0x338FAAC1C88E5001},  // 1/9!
};

// 1/n! for n = 10..14 in Q64: those terms are below 2^-65 of the sum, and an error of a
// unit of 2^-64 in them leaves less than 2^-129.
constexpr std::uint64_t kInverseFactorialTail[] = {
    0x0000049F93EDDE28,  // 1/10!
    0x0000006B99159FD5,  // 1/11!
    0x00000008F76C77FC,  // 1/12!
    0x00000000B092309D,  // 1/13!
    0x000000000C9CBA54,  // 1/14!
};

// The sum of head[n] t^n + tail[m] t^(m + head_count), t = (-1)^negative u for |u| in Q128,
// by Horner's rule from the last coefficient: the tail's (in Q64, for terms below 2^-64 of
// the sum) on 64-bit words, the head's (in Q127) on 128-bit ones. The sum is in Q127 and
// short by less than 2^-125.
UInt128 Series(UInt128 u, std::uint64_t negative, const UInt128* head, int head_count,
               const std::uint64_t* tail, int tail_count) {
  std::uint64_t low = tail[tail_count - 1];
  for (int n = tail_count - 2; n >= 0; --n)
    low = tail[n] + WithSign(Multiply64(u.high, low).high, negative);
  UInt128 sum = head[head_count - 1] + WithSign(MultiplyHigh(u, low), negative);
  for (int n = head_count - 2; n >= 0; --n)
    sum = head[n] + WithSign(MultiplyHigh(u, sum), negative);
  return sum;
}

// The sum of r^(n-2) / n! for n = 2..14 (about (e^r - 1 - r) / r^2) in Q127, for |r| up to
// ln 2 / 64. The first term of e^r left out is below 2^-138.
UInt128 ExpSeries(UInt128 r, std::uint64_t negative) {
  return Series(r, negative, kInverseFactorial, std::size(kInverseFactorial), kInverseFactorialTail,
                std::size(kInverseFactorialTail));
}

// e^x for N = 0 (|x| below ln 2 / 64) and |x| = significand · 2^(e - 63) >= 2^-70, x_fixed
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

// e^x = 2^k · v / 2^126 with v = 2^(j/32) e^r in Q126, in [2^-1/64, 2^63/64) · 2^126.
struct ScaledPower {
  UInt128 v;
  int k;
};

// For x = (32 k + j) ln 2 / 32 + r, N = 32 k + j in magnitude, and |x| in Q128 modulo 2^128.
[[gnu::noinline]] ScaledPower ExpReduced(UInt128 x_fixed, std::uint64_t n, bool negative) {
  // r = |x| - N ln 2 / 32 in Q128: reckoned modulo 2^128, since the difference is small and
  // the bits above 2^0 cancel.
  const UInt128 n_ln2 = UInt128(n * kLn2OverThirtyTwo[0], 0) + Multiply64(n, kLn2OverThirtyTwo[1]) +
                        UInt128(Multiply64(n, kLn2OverThirtyTwo[2]).high);
  UInt128 r = x_fixed - n_ln2;
  const bool r_below = (r.high & kTopBit) != 0;  // |x| below N ln 2 / 32
  if (r_below) r = UInt128{} - r;
  const std::int64_t n_signed =
      negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);

  // e^r = 1 + r (1 + r · series).
  const std::uint64_t r_negative = SignMask(negative != r_below);
  const UInt128 series = ExpSeries(r, r_negative);
  const UInt128 first = kOne127 + WithSign(MultiplyHigh(r, series), r_negative);
  const UInt128 e_r = kOne127 + WithSign(MultiplyHigh(r, first), r_negative);
  return {MultiplyHigh(kPowersOfTwo[n_signed & 31], e_r), static_cast<int>(n_signed >> 5)};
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
// so that |z| < 2^-6.99, and ln x = k ln 2 - ln c + ln(1 + z).

// m >= sqrt 2 where the significand is at least this (the 80-bit value nearest sqrt 2).
constexpr std::uint64_t kSqrt2Significand = 0xB504F333F9DE6484;

// ln 2 in Q176, most significant word first: k ln 2 to within 2^-162 for |k| < 2^15.
constexpr std::uint64_t kLn2[] = {0x0000B17217F7D1CF, 0x79ABC9E3B39803F2, 0xF6AF40F343267299};

// C for c = C / 2^15, and -ln c in Q127 (two's complement), at i - 64 + halved for
// i = round(significand / 2^57): first for m = significand / 2^63 in [1, sqrt 2) (i = 64..91,
// C = round(2^21 / i)), then for m = significand / 2^64 in [sqrt(1/2), 1) (i = 91..128,
// C = round(2^22 / i)).
constexpr std::uint16_t kLnC[] = {
    32768, 32264, 31775, 31301, 30840, 30394, 29959, 29537, 29127, 28728, 28340,
    27962, 27594, 27236, 26887, 26546, 26214, 25891, 25575, 25267, 24966, 24672,
    24385, 24105, 23831, 23564, 23302, 23046, 46091, 45590, 45100, 44620, 44151,
    43691, 43240, 42799, 42367, 41943, 41528, 41121, 40721, 40330, 39946, 39569,
    39199, 38836, 38480, 38130, 37787, 37449, 37118, 36792, 36472, 36158, 35849,
    35545, 35246, 34953, 34664, 34380, 34100, 33825, 33554, 33288, 33026, 32768,
};
constexpr UInt128 kMinusLnC[] = {
    {0x0000000000000000, 0x0000000000000000},  // i = 64
    {0x01FBEA8B13C03D92, 0x4F62FC9C269C19B2},  // i = 65
    {0x03F05B61CF46600C, 0x49CA4D23A3D59431},  // i = 66
    {0x05DCDA3D9AC73AAC, 0x8EC829E7420FFA92},  // i = 67
    {0x07C30C304458D443, 0x29DD20A01466682F},  // i = 68
    {0x09A063CB5628B51C, 0x20346308D4B25E1A},  // i = 69
    {0x0B78C14590F5B3AB, 0x4EC8563A760ABEBF},  // i = 70
    {0x0D499A9D4C7AC60A, 0xE72A3416D0C17FD3},  // i = 71
    {0x0F13A3B71979739F, 0xA00EAAA210617116},  // i = 72
    {0x10D79E7CD48E5A11, 0x423C24F1D3C0F48B},  // i = 73
    {0x129532F823F522A1, 0x5B51C650E5EAACC9},  // i = 74
    {0x144D336CCBBD1E6A, 0x7E841BA32A62509B},  // i = 75
    {0x15FF5070AB93D473, 0x1EACB4B832362165},  // i = 76
    {0x17AB390229D8FEB1, 0x3DA2804E5CA2E044},  // i = 77
    {0x1951D29D3C968149, 0x14A31D3966BF19BF},  // i = 78
    {0x1AF4114E94FFFA70, 0xD1943AA8DC09312E},  // i = 79
    {0x1C9077C7DA9A4C56, 0xF082E33759534E2E},  // i = 80
    {0x1E26BB6E4182DCFB, 0x992CCAA90D44D604},  // i = 81
    {0x1FB9206D5E7E2A8F, 0xFFF136E241170E63},  // i = 82
    {0x214625C4EC31C5CB, 0xE822822557A7F20E},  // i = 83
    {0x22CED9575B4C1CB1, 0xE45A55931ED82786},  // i = 84
    {0x245303F7DEF2F5EF, 0x4FB53F9314200A7A},  // i = 85
    {0x25D26D76307AC1B0, 0xB888B8C01EDF36C8},  // i = 86
    {0x274CDCAAE49BD9F4, 0x0BA2C8A81610C854},  // i = 87
    {0x28C377845CBD96FA, 0x21167579AFE5BDD0},  // i = 88
    {0x2A34AB0ED4EFEB29, 0x5A31992308300F63},  // i = 89
    {0x2BA30B7EE113780B, 0xD888BC6D4CDFEF65},  // i = 90
    {0x2D0D083D7E692A5B, 0x58EEC82A7535D030},  // i = 91
    {0xD454B2415585A2AD, 0x96683FFA633DFD98},  // i = 91
    {0xD5BAD3F197B852A3, 0xE048CE5A3F8E411C},  // i = 92
    {0xD71CEC7B1CB7C9F6, 0x2D04C047F4CCE48D},  // i = 93
    {0xD87B8B11A29CFAD5, 0x69E128850FDA2847},  // i = 94
    {0xD9D5CA3C738A2D67, 0x04D6BB35A9B7A685},  // i = 95
    {0xDB2CFBDDA648D5BA, 0x34D3BCF05CDDFABA},  // i = 96
    {0xDC80FD395428D884, 0xAC5010C2E2360C37},  // i = 97
    {0xDDD0E6FBB0470843, 0xEE3ED35C6FA51E5B},  // i = 98
    {0xDF1D553F72733720, 0xF34C99D8F06A6E38},  // i = 99
    {0xE066EB934C8C8685, 0x11692EC4A9BE0D98},  // i = 100
    {0xE1ACC10021EFEBAD, 0xD941BDDB363403CF},  // i = 101
    {0xE2EF7C0DB1317BB9, 0x96003A35481E449E},  // i = 102
    {0xE42FCAC7DE6B5E28, 0xD10E20E5ECB39C54},  // i = 103
    {0xE56BF2C379261BE6, 0x298ADDA926E27767},  // i = 104
    {0xE6A57123138E7E01, 0x25FFBC6B31A2B937},  // i = 105
    {0xE7DC2A9AAFEC3E1A, 0xE20DD384571B088D},  // i = 106
    {0xE91003748C79449A, 0xEEC383EEAAAB3DCB},  // i = 107
    {0xEA40DF94AFC24EAF, 0x2837BDB48F0C38C1},  // i = 108
    {0xEB6EA27CD04A9E77, 0x0035E7B0D159C20D},  // i = 109
    {0xEC9A0B4FEAAFE9D3, 0x02877F3822EAF379},  // i = 110
    {0xEDC224D5E221E620, 0x67BCEAE6B0BC19DB},  // i = 111
    {0xEEE8917DDC1B84CC, 0x773F68B49E33E483},  // i = 112
    {0xF00B7B63202548D0, 0x9573C42AD6A0C655},  // i = 113
    {0xF12C8C4E41DCAF82, 0xA6D5C7CAB0E0E911},  // i = 114
    {0xF24ACBB932527450, 0x0620ED4D3F47E367},  // i = 115
    {0xF36620D15C5B3968, 0xF1F2ADD8FFE31216},  // i = 116
    {0xF47F5C7A97C38B8D, 0x955D8C98B16F9487},  // i = 117
    {0xF5966B517050A9C8, 0x2C18490F6E41E6E6},  // i = 118
    {0xF6AB39ADEA84321F, 0x2D329CF398E82A0B},  // i = 119
    {0xF7BCC3A561E2E026, 0x6B6DCF8ECC3BAC62},  // i = 120
    {0xF8CCD30CA19342B3, 0xA33257E5466E6EFC},  // i = 121
    {0xF9DA657B0913129D, 0x7777E258FCB8DFCB},  // i = 122
    {0xFAE65C4AF4C7059F, 0x881A49F4BFC1D60E},  // i = 123
    {0xFBEFB09D866EEEE6, 0xA4DBAD3576221CE1},  // i = 124
    {0xFCF7475B1476C1CF, 0x9CCE6FFF8A3F9077},  // i = 125
    {0xFDFC1534F194F7C1, 0x6C8368A59D82EF32},  // i = 126
    {0xFEFF02A8A78218ED, 0xC888FCD25B88212E},  // i = 127
    {0x0000000000000000, 0x0000000000000000},  // i = 128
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

// 1/(n+1) for n = 10..17 in Q64: those terms are below 2^-69 of the sum, and an error of a
// unit of 2^-64 in them leaves less than 2^-133. The first term left out is below 2^-130.
constexpr std::uint64_t kLnCoefficientTail[] = {
    0x1745D1745D1745D1,  // 1/11
    0x1555555555555555,  // 1/12
    0x13B13B13B13B13B1,  // 1/13
    0x1249249249249249,  // 1/14
    0x1111111111111111,  // 1/15
    0x1000000000000000,  // 1/16
    0x0F0F0F0F0F0F0F0F,  // 1/17
    0x0E38E38E38E38E39,  // 1/18
};

// The sum of (-z)^(n-1) / (n+1) for n = 1..17 (about (z - ln(1 + z)) / z^2) in Q127, for
// |z| up to 2^-6.99 (the terms of odd n take the sign of -z).
UInt128 LnSeries(UInt128 z, std::uint64_t negative) {
  return Series(z, ~negative, kLnCoefficient, std::size(kLnCoefficient), kLnCoefficientTail,
                std::size(kLnCoefficientTail));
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
  if (e < -70) return 1.0L + x;

  // Infinite or beyond 11400: e^x is below half the least subnormal, or far beyond the range.
  const bool beyond = e > 13 || (e == 13 && significand > kCutOffSignificand);
  if (beyond && negative) return 0.0L;
  if (!beyond) {
    // Step 1: N = |x| · 32 / ln 2 rounded to an integer (off by one at worst, just beside a
    // half, which leaves r a hair beyond ln 2 / 64); below 2^-7, N = 0.
    std::uint64_t n = 0;
    if (e >= -7) n = ((Multiply64(significand, kThirtyTwoOverLn2) >> (120 - e)).low + 1) >> 1;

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
  if (bits.BiasedExponent() == 0) {  // subnormal: normalize
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    e = kMinNormalExponent - shift;
  }
  const int halved = significand >= kSqrt2Significand ? 1 : 0;  // m = significand / 2^64
  const int k = e + halved;

  // Step 2: z = m c - 1, exact, in Q127 (two's complement).
  const unsigned i = static_cast<unsigned>(((significand >> 56) + 1) >> 1);  // 64..128
  const unsigned entry = i - 64 + halved;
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
