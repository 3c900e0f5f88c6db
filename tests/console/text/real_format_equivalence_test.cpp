// FormatReal against the literal x87 computation: the same 22 bytes for every double.
//
// The production routine takes shortcuts past the long chains of rounded divisions and
// multiplications; it is right only if it agrees everywhere, so the cases below aim at the
// places where a shortcut could slip: decade and digit boundaries, carries, the largest and
// the subnormal values, and plain random values of every magnitude.
#include "console/text/real_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/real_format_known_texts.h"
#include "support/reference_real_format.h"

namespace console {
namespace {

std::string Production(Real value) {
  char out[kRealTextWidth];
  FormatReal(value, out);
  return std::string(out, kRealTextWidth);
}

std::string Reference(Real value) {
  char out[kRealTextWidth];
  testing_support::ReferenceFormatReal(value, out);
  return std::string(out, kRealTextWidth);
}

Real FromBits(std::uint64_t bits) {
  return std::bit_cast<Real>(bits);
}
std::uint64_t Bits(Real value) {
  return std::bit_cast<std::uint64_t>(value);
}

// Compares many values and reports the first few that differ, with their bit patterns.
class Comparison {
 public:
  void Check(Real value) {
    ++checked_;
    const std::string expected = Reference(value);
    const std::string actual = Production(value);
    if (expected == actual) return;
    if (++mismatches_ <= 10) {
      char line[160];
      std::snprintf(line, sizeof line, "\n  %.17g (0x%016llx): \"%s\", reference \"%s\"", value,
                    static_cast<unsigned long long>(Bits(value)), actual.c_str(), expected.c_str());
      report_ += line;
    }
  }
  // The value and its neighbours up to `ulps` steps away on either side, same sign.
  void CheckAround(Real value, int ulps) {
    const std::uint64_t centre = Bits(value);
    const std::uint64_t sign = centre & (1ull << 63);
    const std::int64_t magnitude = static_cast<std::int64_t>(centre & ~sign);
    for (std::int64_t step = -ulps; step <= ulps; ++step) {
      const std::int64_t m = magnitude + step;
      if (m < 0 || m > static_cast<std::int64_t>(Bits(DBL_MAX))) continue;
      Check(FromBits(sign | static_cast<std::uint64_t>(m)));
    }
  }
  void ExpectNoMismatch() const {
    EXPECT_EQ(mismatches_, 0) << mismatches_ << " of " << checked_ << " values differ:" << report_;
  }

 private:
  long long checked_ = 0;
  long long mismatches_ = 0;
  std::string report_;
};

// The nearest double to a decimal text, as the C library reads it.
Real Decimal(const char* text) {
  return std::strtod(text, nullptr);
}

TEST(RealFormatEquivalence, TableOfKnownTexts) {
  for (const auto& row : testing_support::kKnownRealTexts) {
    EXPECT_EQ(Production(row.value), row.text) << row.value;
    EXPECT_EQ(Reference(row.value), row.text) << row.value;
  }
}

TEST(RealFormatEquivalence, RandomBitPatterns) {
  std::mt19937_64 random(20240611);
  Comparison comparison;
  for (int i = 0; i < 200000; ++i) comparison.Check(FromBits(random()));
  comparison.ExpectNoMismatch();
}

// Uniform significands in every decade from the subnormals to the largest values.
TEST(RealFormatEquivalence, RandomValuesOfEveryDecade) {
  std::mt19937_64 random(77);
  std::uniform_real_distribution<Real> significand(1.0, 10.0);
  Comparison comparison;
  for (int decade = -324; decade <= 308; ++decade) {
    const Real scale = std::pow(10.0, decade);
    for (int i = 0; i < 300; ++i) {
      const Real value = significand(random) * scale;
      if (std::isfinite(value)) comparison.Check(i % 2 ? -value : value);
    }
  }
  comparison.ExpectNoMismatch();
}

// Powers of ten and the values just below them (…99995 rounds up into a new leading digit).
TEST(RealFormatEquivalence, AroundPowersOfTen) {
  Comparison comparison;
  char text[40];
  for (int decade = -324; decade <= 308; ++decade) {
    std::snprintf(text, sizeof text, "1e%d", decade);
    comparison.CheckAround(Decimal(text), 64);
    std::snprintf(text, sizeof text, "9.99999999999995e%d", decade);
    comparison.CheckAround(Decimal(text), 64);
  }
  comparison.ExpectNoMismatch();
}

TEST(RealFormatEquivalence, AroundPowersOfTwo) {
  Comparison comparison;
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    comparison.CheckAround(std::ldexp(1.0, exponent), 64);
  }
  comparison.ExpectNoMismatch();
}

// Values whose digits beyond the 15th are near the point where the 15th goes up: one half
// of its unit, and one half less the correction as it weighs below 1 and between 1 and 10.
TEST(RealFormatEquivalence, AroundRoundingPointsOfTheFifteenthDigit) {
  std::mt19937_64 random(4242);
  std::uniform_int_distribution<long long> fifteen_digits(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> decade(-320, 300);
  const char* beyond[] = {"5", "27795539507", "4777955395", "49777955395"};
  Comparison comparison;
  char text[64];
  for (int i = 0; i < 1500; ++i) {
    const long long digits = fifteen_digits(random);
    const int exponent = decade(random);
    for (const char* tail : beyond) {
      std::snprintf(text, sizeof text, "%lld%se%d", digits, tail,
                    exponent - 14 - static_cast<int>(std::string(tail).size()));
      comparison.CheckAround(Decimal(text), 8);
    }
  }
  comparison.ExpectNoMismatch();
}

// Above 10^16 the sixteenth digit decides the rounding, and the quotient that holds it
// comes from up to 292 rounded divisions: values whose digits beyond the sixteenth are
// all 0 or all 9 put that quotient next to an integer, whatever its last digit. A last
// digit 0 puts the quotient of the fifteenth next to an integer too, and a last two 00
// the one of the fourteenth as well.
TEST(RealFormatEquivalence, NearIntegersOfTheSixteenthDigit) {
  std::mt19937_64 random(1616);
  std::uniform_int_distribution<long long> sixteen_digits(1000000000000000, 9999999999999999);
  std::uniform_int_distribution<int> decade(1, 292);
  Comparison comparison;
  char text[64];
  for (int i = 0; i < 3300; ++i) {
    // Every last digit, then 300 more that end in 00.
    const long long digits =
        i < 3000 ? sixteen_digits(random) / 10 * 10 + i % 10 : sixteen_digits(random) / 100 * 100;
    std::snprintf(text, sizeof text, "%llde%d", digits, decade(random));
    comparison.CheckAround(Decimal(text), 8);
  }
  comparison.ExpectNoMismatch();
}

}  // namespace
}  // namespace console
