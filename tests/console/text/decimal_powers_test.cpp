// The compile-time table of truncated powers of ten.
#include "console/text/decimal_powers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Each entry is 10^s cut to 64 significant bits: the significand of 10^s rounded to
// nearest in the 80-bit format (strtold rounds correctly), or one less when rounding went up.
TEST(DecimalPowers, AreThePowersOfTenTruncatedTo64Bits) {
  struct Layout {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    std::uint8_t padding[6];
  };
  for (int s = console::kMinDecimalPower; s <= console::kMaxDecimalPower; ++s) {
    const long double nearest = std::strtold(("1e" + std::to_string(s)).c_str(), nullptr);
    const Layout bits = std::bit_cast<Layout>(nearest);
    const console::DecimalPower& power = console::DecimalPowerOf(s);
    EXPECT_EQ(power.binary_exponent, (bits.sign_exponent & 0x7FFF) - 16383 - 63) << s;
    EXPECT_TRUE(power.significand == bits.significand || power.significand + 1 == bits.significand)
        << s;
    if (s >= 0 && s <= 27) {
      EXPECT_EQ(power.significand, bits.significand) << s;  // exact
    }
  }
}

}  // namespace
