// FUNC and NEWTON: where each start value leads, in how many steps, and where the
// floating-point faults stop the iteration.
#include "solver/newton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solver/extended_math.h"
#include "support/program_settings_run.h"

namespace {

using testing_support::RunUnderProgramSettings;

// The same iteration written out again, counting the evaluations of f. NEWTON has no
// counter of its own; this loop stands in for it, and every test that uses it also checks
// that it ends on the very value NEWTON returns.
struct CountedRun {
  Real b;
  int steps;
};
CountedRun CountSteps(Real b) {
  int steps = 0;
  for (;;) {
    ++steps;
    const Real before = b;
    const Real fb = StoreReal((Wide(b) * b + solver::ExpExtended(-Wide(b))) - 2.0L);
    const Real dfb = StoreReal(solver::ExpExtended(-Wide(b)) * -1.0L + Wide(b) * 2.0L);
    const Real step = StoreReal(Wide(fb) / dfb);
    b = StoreReal(Wide(before) - step);
    if (Magnitude(Wide(step)) <= Magnitude(Wide(b) * 1.0e-6L)) return {b, steps};
  }
}

struct StartCase {
  Real start;
  int steps;
  Real root;
};

TEST(Newton, StartValuesLeadToTheirRootsInKnownSteps) {
  const StartCase cases[] = {
      {1, 5, 1.31597377779629},
      {2, 5, 1.31597377779629},
      {0.4, 8, 1.31597377779634},
      {5, 6, 1.3159737777964595},
      {10, 7, 1.315973777796606},  // stops about 3.16E-13 above the root
      {100, 11, 1.31597377779629},
      {0, 6, -0.5372744491738566},
      {-1, 5, -0.5372744491738566},
      {-10, 14, -0.5372744491738566},
      {-100, 104, -0.5372744491738566},
      {0.35, 255, -0.5372744491738566},  // the first step goes to about -249.82
      {0.36, 11, 1.31597377779629},      // the first step goes to about 52.89
      {1E154, 516, 1.31597377779629},    // roughly halved per step
      {-709, 713, -0.5372744491738566},  // about +1 per step
      // The Real nearest the turning point of f, just above it: f' there is not zero in 80
      // bits, the first step goes to about 4.79E16 and the iterate halves its way back.
      {0.35173371124919584, 61, 1.31597377779629},
      // Start values that are already roots still take one step.
      {1.31597377779629, 1, 1.31597377779629},
      {-0.5372744491738566, 1, -0.5372744491738566},
  };
  for (const StartCase& c : cases) {
    Real b = c.start;
    NEWTON(b);
    EXPECT_EQ(b, c.root) << "from " << c.start;
    const CountedRun counted = CountSteps(c.start);
    EXPECT_EQ(counted.b, b) << "from " << c.start << ": the counting loop went elsewhere";
    EXPECT_EQ(counted.steps, c.steps) << "from " << c.start;
  }
}

TEST(Newton, FuncEvaluatesEachSideIn80Bits) {
  // At the Real just above the turning point, e^-B and 2B differ by about 2.45E-17: a value
  // that only the 80-bit sum keeps. Rounded to binary64 first, the two would be equal.
  const Real b = 0.35173371124919584;
  Real fb, dfb;
  FUNC(b, fb, dfb);
  EXPECT_NEAR(dfb, 2.45e-17, 0.01e-17);
  EXPECT_EQ(StoreReal(solver::ExpExtended(-Wide(b))), StoreReal(Wide(b) * 2.0L));
}

// DFB is exactly zero only where e^-B in 80 bits equals 2B, which needs B within about
// 2^-66 of the turning point 0.3517337112491958260...; the Reals there are 2^-54 apart.
// Scanning the Reals around it shows that none qualifies, so no start value makes NEWTON
// divide by zero (run-time error 200): f' changes sign between two neighbouring Reals.
TEST(Newton, NoRealMakesTheDerivativeExactlyZero) {
  constexpr int kReach = 2000;
  Real b = 0.3517337112491958;
  for (int i = 0; i < kReach; ++i) b = std::nextafter(b, 0.0);
  int sign_changes = 0;
  Real previous_dfb = 0, fb, dfb;
  for (int i = 0; i < 2 * kReach; ++i, b = std::nextafter(b, 1.0)) {
    FUNC(b, fb, dfb);
    ASSERT_NE(dfb, 0.0) << "at " << b;
    if (i > 0 && (dfb > 0) != (previous_dfb > 0)) {
      ++sign_changes;
      EXPECT_EQ(b, 0.35173371124919584);
    }
    previous_dfb = dfb;
  }
  EXPECT_EQ(sign_changes, 1);
}

struct FaultCase {
  Real start;
  const char* where;  // the routine of the fault, and the routine its frame returns into
};

// Each fault ends the program with run-time error 205 at the operation that overflows.
TEST(NewtonDeathTest, OverflowsEndTheRunWhereTheyHappen) {
  const FaultCase cases[] = {
      // e^710 fits the 80-bit format but not a Real: storing FB overflows.
      {-710, "fault in FUNC, frame of FUNC returning into NEWTON"},
      // The first step goes to about -812.43; the second evaluation overflows storing FB.
      {0.3512, "fault in FUNC, frame of FUNC returning into NEWTON"},
      // The Real just below the turning point: the first step goes to about -9.34E15, where
      // e^-B exceeds even the 80-bit format.
      {0.3517337112491958, "fault in ExpExtended, frame of ExpExtended returning into FUNC"},
      // B*B beyond the largest Real.
      {1.35E154, "fault in FUNC, frame of FUNC returning into NEWTON"},
      // e^-B beyond the 80-bit format at the first evaluation.
      {-11357, "fault in ExpExtended, frame of ExpExtended returning into FUNC"},
      {-20000, "fault in ExpExtended, frame of ExpExtended returning into FUNC"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EXIT(RunUnderProgramSettings([&c] {
                  Real b = c.start;
                  NEWTON(b);
                }),
                testing::ExitedWithCode(205), std::string("Runtime error 205 at .*") + c.where);
  }
}

TEST(NewtonDeathTest, RootsAreReachedUnderTheProgramSettings) {
  // The longest normal run and the one through f' near zero, with the traps armed.
  EXPECT_EXIT(RunUnderProgramSettings([] {
                Real from_left = -709, from_turning_point = 0.35173371124919584;
                NEWTON(from_left);
                NEWTON(from_turning_point);
                if (from_left != -0.5372744491738566 || from_turning_point != 1.31597377779629)
                  _exit(1);
              }),
              testing::ExitedWithCode(0), "no fault");
}

}  // namespace
