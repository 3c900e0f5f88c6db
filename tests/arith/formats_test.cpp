// The bit layouts of both formats.
#include "arith/formats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "real.h"

namespace {

using arith::Binary64Bits;
using arith::Extended80Bits;

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

TEST(Binary64Bits, DecomposesEveryKindOfValue) {
  struct Case {
    double value;
    bool negative, finite, nan;
    std::uint64_t significand;
    // A finite value equals significand · 2^exponent with the implicit bit written out: 1.0 is
    // 2^52 · 2^-52. Zero, the subnormals and the least normal share the exponent -1074; among them
    // only the least normal has bit 52 set.
    int exponent;
  } cases[] = {
      {1.0, false, true, false, std::uint64_t{1} << 52, -52},
      {-0.0, true, true, false, 0, -1074},
      {std::numeric_limits<double>::denorm_min(), false, true, false, 1, -1074},
      {std::numeric_limits<double>::min(), false, true, false, std::uint64_t{1} << 52, -1074},
      {-std::numeric_limits<double>::max(), true, true, false, (std::uint64_t{1} << 53) - 1, 971},
      {-std::numeric_limits<double>::infinity(), true, false, false, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), false, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    const Binary64Bits bits(c.value);
    EXPECT_EQ(bits.IsNegative(), c.negative) << c.value;
    EXPECT_EQ(bits.IsFinite(), c.finite) << c.value;
    EXPECT_EQ(bits.IsNan(), c.nan) << c.value;
    // For infinities and NaN the table's significand and exponent are fillers, not compared.
    if (!c.finite) continue;
    EXPECT_EQ(bits.Significand(), c.significand) << c.value;
    EXPECT_EQ(bits.Exponent(), c.exponent) << c.value;
    EXPECT_FALSE(bits.Magnitude().IsNegative());
    EXPECT_EQ(bits.Magnitude().Significand(), c.significand);
  }
}

// The arithmetic's conversion to and from the named fields, at run time and at compile
// time (the output form builds its tables from it).
TEST(Extended80Bits, FieldsOfTheArithmeticsValues) {
  static_assert(arith::ExtendedBits(1.0L).significand == Extended80Bits::kIntegerBit);
  // The biased exponent of 2^1 is 1 + 16383 = 0x4000, and the sign sits above it in bit 15.
  static_assert(arith::ExtendedBits(-2.0L).sign_exponent == (0x8000 | 0x4000));
  static_assert(arith::ExtendedFromBits(Extended80Bits::PowerOfTwo(-16382)) == 0x1p-16382L);
  struct Case {
    Extended value;
    std::uint64_t significand;
    std::uint16_t sign_exponent;
  } cases[] = {
      {1.0L, Extended80Bits::kIntegerBit, 0x3FFF},
      {-3.0L, 0xC000000000000000u, 0xC000},
      {0x1p-16445L, 1, 0},  // the least subnormal
      {0x1p-16382L, Extended80Bits::kIntegerBit, 1},
      {std::numeric_limits<Extended>::max(), kAllOnes, 0x7FFE},
      {0.0L, 0, 0},
  };
  for (const Case& c : cases) {
    const Extended80Bits bits = arith::ExtendedBits(c.value);
    EXPECT_EQ(bits.significand, c.significand) << static_cast<double>(c.value);
    EXPECT_EQ(bits.sign_exponent, c.sign_exponent) << static_cast<double>(c.value);
    // The round trip is compared in 80 bits. The casts to double above only feed the messages,
    // where 2^-16445 would print as 0.
    EXPECT_EQ(arith::ExtendedFromBits(bits), c.value);
  }
  // The exponent field here is 0, yet the exponent is that of field 1: both scale the significand
  // alike.
  EXPECT_EQ(arith::ExtendedBits(0x1p-16445L).Exponent(), Extended80Bits::kMinNormalExponent);
  // The sign shares a word with the exponent, so a negative power of two shows that it is masked
  // off.
  EXPECT_EQ(arith::ExtendedBits(-0x1p100L).Exponent(), 100);
  EXPECT_TRUE(arith::ExtendedBits(-0x1p100L).IsNegative());
}

}  // namespace
