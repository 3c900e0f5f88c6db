// The 128-bit integer and the full 64×64-bit product.
#include "arith/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using arith::UInt128;

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// The product by halves is what 32-bit targets use: it must agree with the native one
// wherever carries cross the 32-bit columns.
TEST(UInt128, ProductByHalvesMatchesTheFullProduct) {
  EXPECT_EQ(arith::Multiply64ByHalves(kAllOnes, kAllOnes), (UInt128{kAllOnes - 1, 1}));
  EXPECT_EQ(arith::Multiply64ByHalves(std::uint64_t{1} << 63, 2), (UInt128{1, 0}));
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    ASSERT_EQ(arith::Multiply64ByHalves(a, b), arith::Multiply64(a, b)) << a << " * " << b;
  }
}

TEST(UInt128, CarriesAndShiftsCrossTheHalves) {
  EXPECT_EQ(UInt128{kAllOnes} + 1, (UInt128{1, 0}));
  EXPECT_EQ((UInt128{1, 0}) - 1, UInt128{kAllOnes});
  EXPECT_EQ(UInt128{0} - 1, (UInt128{kAllOnes, kAllOnes}));  // wraps like unsigned
  EXPECT_EQ(UInt128{0x8000000000000001u} << 1, (UInt128{1, 2}));
  EXPECT_EQ(UInt128{3} << 64, (UInt128{3, 0}));
  EXPECT_EQ(UInt128{5} << 126, (UInt128{std::uint64_t{1} << 62, 0}));
  EXPECT_EQ((UInt128{1, 2}) >> 1, (UInt128{0, 0x8000000000000001u}));
  EXPECT_EQ((UInt128{0xF0, 0}) >> 68, UInt128{0xF});
  EXPECT_EQ((UInt128{7, 9}) >> 0, (UInt128{7, 9}));
  EXPECT_LT((UInt128{1, 0}), (UInt128{1, 1}));
  EXPECT_LT(UInt128{kAllOnes}, (UInt128{1, 0}));
  EXPECT_GE((UInt128{2, 0}), (UInt128{1, kAllOnes}));
}

}  // namespace
