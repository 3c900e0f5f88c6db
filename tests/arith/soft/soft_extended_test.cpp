// The software 80-bit value type: its constants, its operators, and where a faulting
// operation places its run-time error.
#include "arith/soft/soft_extended.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "failure/runtime_error.h"
#include "support/function_bounds.h"

namespace {

using arith::SoftExtended;
using arith::soft::SoftBits;

constexpr SoftBits Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return {significand, sign_exponent};
}

// Constant evaluation runs the same arithmetic as run time: the program's tables of
// constants are built this way.
static_assert((SoftExtended(1) / 3).Bits() == Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB));
static_assert((SoftExtended(0.5L) / 1000).Bits() == Bits(0x3FF4, 0x83126E978D4FDF3B));
static_assert((1.0L - SoftExtended(0x1p-64L)).Bits() == Bits(0x3FFE, 0xFFFFFFFFFFFFFFFF));
static_assert(SoftExtended(0x1p-16445L).Bits() == Bits(0x0000, 1));
static_assert((-SoftExtended(0.0)).Bits() == Bits(0x8000, 0));

TEST(SoftExtended, OperatorsMixValuesOfEveryArithmeticType) {
  const SoftExtended x = 2.5;
  EXPECT_EQ((x * 4).Bits(), SoftExtended(10).Bits());
  EXPECT_EQ((10 - x).Bits(), SoftExtended(7.5).Bits());
  EXPECT_EQ((x / 0.5).Bits(), SoftExtended(5).Bits());
  EXPECT_EQ((x + 1.0L).Bits(), SoftExtended(3.5).Bits());
  EXPECT_EQ(static_cast<int>(-x), -2);
  EXPECT_EQ(static_cast<long long>(SoftExtended(0x1p62L)), 1LL << 62);
  EXPECT_EQ(arith::StoreDouble(SoftExtended(1) / 3), 1.0 / 3);
  EXPECT_TRUE(x > 2 && x >= 2.5 && x < 3 && x <= 2.5 && x == 2.5 && x != 2);
  EXPECT_TRUE(SoftExtended(0.0) == -SoftExtended(0.0));
  EXPECT_EQ(Abs(-x).Bits(), x.Bits());
  SoftExtended y = x;
  y *= 2;
  y += 1;
  y /= 4;
  y -= 1.5;
  EXPECT_EQ(y.Bits(), SoftExtended(0).Bits());
}

#if defined(__x86_64__) && defined(__SIZEOF_FLOAT128__)
// Where long double is binary128, a decimal constant is rounded twice: by the compiler to
// 113 bits, then to 64. For the decimal constants the program uses this gives the value
// the x87 compiler gives, rounded once. (Each binary128 value here is an exact quotient,
// rounded once, as the compiler rounds the literal.)
TEST(SoftExtended, Binary128ConstantsRoundLikeTheX87Literals) {
  struct Halves {
    std::uint64_t low, high;
  };
  const __float128 ten_to_26 = static_cast<__float128>(100000000000000000ull) * 1000000000ull;
  __float128 least_denormal = 1;
  for (int i = 0; i < 16445; ++i) least_denormal /= 2;
  const struct {
    __float128 binary128;
    long double x87;
  } constants[] = {
      {static_cast<__float128>(1) / 1000000, 1.0e-6L},
      {static_cast<__float128>(1) / 10, 0.1L},
      {static_cast<__float128>(22204460493ull) / ten_to_26, 2.2204460493E-16L},
      {static_cast<__float128>(-11400), -11400.0L},
      {least_denormal, 0x1p-16445L},
      {least_denormal * 3 / 4, 0x1p-16445L},  // rounds to the least denormal
      {static_cast<__float128>(1) / 3, 1.0L / 3},
  };
  for (const auto& c : constants) {
    const Halves halves = std::bit_cast<Halves>(c.binary128);
    EXPECT_EQ(arith::soft::FromBinary128(halves.high, halves.low).value,
              arith::soft::FromLongDouble(c.x87));
  }
}
#endif

// Until the program's settings make them trap, faults deliver the x87's masked results.
TEST(SoftExtended, MaskedFaultsDeliverTheDefaultResults) {
  const SoftExtended large = 1e300, zero = 0.0;
  EXPECT_EQ((std::numeric_limits<SoftExtended>::max() * 2).Bits(),
            Bits(0x7FFF, 0x8000000000000000));
  EXPECT_EQ(arith::StoreDouble(large * large), std::numeric_limits<double>::infinity());
  EXPECT_EQ((-SoftExtended(1) / zero).Bits(), Bits(0xFFFF, 0x8000000000000000));
  EXPECT_EQ((zero / zero).Bits(), Bits(0xFFFF, 0xC000000000000000));
  EXPECT_EQ(static_cast<int>(large), INT32_MIN);
  EXPECT_FALSE(zero / zero < 1);
}

// A routine that performs one faulting operation. It records its own frame first: the
// error must be located at the operation's return point inside it, in that frame.
std::uintptr_t faulting_routine_frame = 0;

extern "C" [[gnu::noinline]] double SoftFaultingRoutine(int which, double operand) {
  faulting_routine_frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const SoftExtended x = operand;
  switch (which) {
    case 0:
      return arith::StoreDouble(x * x * x);  // 80-bit overflow
    case 1:
      return arith::StoreDouble(x / (x - x));  // division by zero
    case 2:
      return arith::StoreDouble(x * x);  // beyond binary64 when stored
    case 3:
      return static_cast<int>(x * x);  // beyond int: invalid
    default:
      return (x - x) / (x - x) < 1 ? 1 : 0;  // 0/0: invalid
  }
}

void DescribeAndExit(int exit_code) {
  const failure::FailureRecord& record = failure::Failure();
  const testing_support::FunctionBounds routine =
      testing_support::FindFunctions({"SoftFaultingRoutine"})[0];
  std::fprintf(stderr, "error %d, %s, %s\n", record.ErrorNumber,
               routine.Contains(record.ErrorLocation) ? "in the routine" : "elsewhere",
               record.ErrorFrame == faulting_routine_frame ? "its frame" : "another frame");
  std::fflush(stderr);
  _exit(exit_code);
}

void RunFaultingRoutine(int which, double operand) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  failure::SetProcessEnd(DescribeAndExit);
  arith::soft::SetFaultsTrap(true);
  volatile double sink = SoftFaultingRoutine(which, operand);
  (void)sink;
  std::_Exit(0);
}

TEST(SoftExtendedDeathTest, AFaultIsRaisedAtTheOperationInTheRoutineThatPerformedIt) {
  const struct {
    int which;
    double operand;
    int number;
  } cases[] = {
      {0, 1e308, 205}, {1, 3.0, 200}, {2, 1e200, 205}, {3, 1e5, 207}, {4, 1.0, 207},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(RunFaultingRoutine(c.which, c.operand), testing::ExitedWithCode(c.number),
                "error " + std::to_string(c.number) + ", in the routine, its frame")
        << "case " << c.which;
  }
}

TEST(SoftExtendedDeathTest, OperationsWithinTheRangeDoNotFault) {
  EXPECT_EXIT(RunFaultingRoutine(0, 1e100), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(RunFaultingRoutine(3, 1e4), testing::ExitedWithCode(0), "");
}

}  // namespace
