// The compile-time table of truncated powers of ten.
#include "console/text/decimal_powers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "real.h"

namespace {

// Each entry is 10^s cut to 64 significant bits: the significand of 10^s rounded to
// nearest in the 80-bit format (strtold rounds correctly), or one less when rounding went up.
TEST(DecimalPowers, AreThePowersOfTenTruncatedTo64Bits) {
  for (int s = console::kMinDecimalPower; s <= console::kMaxDecimalPower; ++s) {
    const long double nearest = std::strtold(("1e" + std::to_string(s)).c_str(), nullptr);
    const arith::Extended80Bits bits = arith::ExtendedBits(nearest);
    const console::DecimalPower power = console::DecimalPowerOf(s);
    EXPECT_EQ(power.binary_exponent, bits.Exponent() - 63) << s;
    EXPECT_TRUE(power.significand == bits.significand || power.significand + 1 == bits.significand)
        << s;
    if (s >= 0 && s <= 27) {
      EXPECT_EQ(power.significand, bits.significand) << s;  // exact
    }
  }
}

}  // namespace
