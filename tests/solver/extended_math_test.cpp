// The 80-bit exponential and logarithm: correct rounding against high-precision references,
// quiet behaviour under the program's traps, the overflow fault, and the result-table values
// that depend on the logarithm.
#include "solver/extended_math.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "solver/extended_math_reference.h"
#include "support/program_settings_run.h"

namespace {

using extended_math_reference::Case;
using extended_math_reference::kExpCases;
using extended_math_reference::kLnCases;
using solver::ExpExtended;
using solver::LnExtended;
using testing_support::RunUnderProgramSettings;

// The 80 bits in hexadecimal, sign and exponent first.
std::string Hex(Extended v) {
  const arith::Extended80Bits bits = arith::ExtendedBits(v);
  char text[64];
  std::snprintf(text, sizeof text, "%04X:%016llX", bits.sign_exponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

// The same 80 bits (so +0 and -0 differ).
bool SameBits(Extended a, Extended b) {
  return std::memcmp(&a, &b, 10) == 0;
}

std::uint16_t ControlWord() {
  std::uint16_t word = 0;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("fnstcw %0" : "=m"(word));
#endif
  return word;
}

// ln of the largest 80-bit value is 11356.5234062941439494...: the 80-bit arguments on
// either side of it.
constexpr Extended kLargestInRange = 0xB17217F7D1CF79ABp-50L;
constexpr Extended kLeastBeyondRange = 0xB17217F7D1CF79ACp-50L;

template <std::size_t N>
int CountMismatches(const Case (&cases)[N], Extended (*function)(Extended)) {
  int mismatches = 0;
  for (const Case& c : cases) mismatches += !SameBits(function(c.x), c.expected);
  return mismatches;
}

TEST(ExtendedMath, ExpIsCorrectlyRounded) {
  for (const Case& c : kExpCases) {
    const Extended result = ExpExtended(c.x);
    EXPECT_TRUE(SameBits(result, c.expected))
        << "e^" << Hex(c.x) << ": " << Hex(result) << ", expected " << Hex(c.expected);
  }
}

TEST(ExtendedMath, LnIsCorrectlyRounded) {
  for (const Case& c : kLnCases) {
    const Extended result = LnExtended(c.x);
    EXPECT_TRUE(SameBits(result, c.expected))
        << "ln " << Hex(c.x) << ": " << Hex(result) << ", expected " << Hex(c.expected);
  }
}

TEST(ExtendedMath, ExpUnderflowsToSubnormalsAndZero) {
  // Half the least subnormal is e^-11399.4887...: just above it the result is the least
  // subnormal, below it zero.
  EXPECT_TRUE(SameBits(ExpExtended(-11399.48L), 0x1p-16445L)) << Hex(ExpExtended(-11399.48L));
  EXPECT_TRUE(SameBits(ExpExtended(-11399.5L), 0.0L));
  EXPECT_TRUE(SameBits(ExpExtended(-20000.0L), 0.0L));
  EXPECT_TRUE(SameBits(ExpExtended(-1e4000L), 0.0L));
}

// Under the program's settings, invalid operation, division by zero and overflow trap: a
// single one on the way through any in-range argument would end the child with its error.
TEST(ExtendedMathDeathTest, StaysQuietUnderTheProgramSettings) {
  EXPECT_EXIT(RunUnderProgramSettings([] {
                const std::uint16_t settings = ControlWord();
                const int mismatches =
                    CountMismatches(kExpCases, ExpExtended) + CountMismatches(kLnCases, LnExtended);
                // The largest argument in range, the tiniest result, a subnormal argument of ln.
                const bool edges =
                    SameBits(ExpExtended(kLargestInRange), 0xFFFFFFFFFFFFCD87p16320L) &&
                    ExpExtended(-11399.48L) == 0x1p-16445L && ExpExtended(-30000.0L) == 0.0L &&
                    LnExtended(0x1p-16445L) == -0xB21B38B6AA03736Cp-50L;
                if (mismatches != 0 || !edges) _exit(1);
                if (ControlWord() != settings) _exit(2);
              }),
              testing::ExitedWithCode(0), "no fault");
}

TEST(ExtendedMathDeathTest, ExpBeyondTheRangeFaultsInsideItself) {
  for (const Extended x :
       std::initializer_list<Extended>{kLeastBeyondRange, 11356.53L, 20000.0L, 1e4000L}) {
    SCOPED_TRACE(Hex(x));
    EXPECT_EXIT(RunUnderProgramSettings([x] {
                  volatile Extended result = ExpExtended(x);
                  (void)result;
                }),
                testing::ExitedWithCode(205),
                "Runtime error 205 at .*fault in ExpExtended, frame of ExpExtended");
  }
}

// Outside its domain the logarithm ends the program as an invalid operation, not with a
// value read from beyond its tables.
TEST(ExtendedMathDeathTest, LnOfZeroIsAnInvalidOperationInsideItself) {
  for (const Extended x : std::initializer_list<Extended>{0.0L, -0.0L}) {
    SCOPED_TRACE(Hex(x));
    EXPECT_EXIT(RunUnderProgramSettings([x] {
                  volatile Extended result = LnExtended(x);
                  (void)result;
                }),
                testing::ExitedWithCode(207),
                "Runtime error 207 at .*fault in LnExtended, frame of LnExtended");
  }
}

// The table of y = a x^4 + b ln(x^2 + b^2): each right-hand side in 80 bits, stored as a Real.
struct TableRow {
  Real x, b, a;
  Real underln, ln_times_b, y;
};

TEST(ExtendedMath, ResultTableValuesFromTheLogarithm) {
  const TableRow rows[] = {
      {1, 1.31597377779629, 1, 2.7317869838474396, 1.3224957015902363, 2.3224957015902365},
      {1, 1.31597377779629, 1.5, 2.7317869838474396, 1.3224957015902363, 2.8224957015902365},
      {1, 1.31597377779629, 2, 2.7317869838474396, 1.3224957015902363, 3.3224957015902365},
      {0, -0.5372744491738566, 5, 0.288663833735071, 0.667559459026625, 0.667559459026625},
      {0, -0.5372744491738566, 0, 0.288663833735071, 0.667559459026625, 0.667559459026625},
  };
  for (const TableRow& row : rows) {
    const Real underln = StoreReal(Wide(row.x) * row.x + Wide(row.b) * row.b);
    const Real ln_times_b = StoreReal(LnExtended(underln) * row.b);
    const Real y =
        StoreReal((((Wide(row.x) * row.a) * row.x) * row.x) * row.x + LnExtended(underln) * row.b);
    EXPECT_EQ(underln, row.underln) << "x=" << row.x;
    EXPECT_EQ(ln_times_b, row.ln_times_b) << "x=" << row.x;
    EXPECT_EQ(y, row.y) << "x=" << row.x << " a=" << row.a;
  }
}

}  // namespace
