// Values with the real output form they must be written in, for every formatter under test.
#pragma once

#include <cfloat>
#include <cmath>

#include "real.h"

namespace testing_support {

struct KnownRealText {
  Real value;
  const char* text;
};

inline constexpr KnownRealText kKnownRealTexts[] = {
    {1, " 1.00000000000000E+000"},
    {-1, "-1.00000000000000E+000"},
    {0, " 0.00000000000000E+000"},
    {-0.0, "-0.00000000000000E+000"},
    {1.3159737777962903, " 1.31597377779629E+000"},
    {-0.5372744491738566, "-5.37274449173857E-001"},
    {123456.789, " 1.23456789000000E+005"},
    {1e-5, " 1.00000000000000E-005"},
    {1e300, " 1.00000000000000E+300"},
    {0.1, " 1.00000000000000E-001"},
    {-32768, "-3.27680000000000E+004"},
    {1.0 / 3, " 3.33333333333334E-001"},           // the correction rounds up early
    {1234567890123455, " 1.23456789012346E+015"},  // the 16th digit 5 rounds up
    {1.9999999999999998, " 2.00000000000000E+000"},
    {-1.9999999999999998, "-2.00000000000000E+000"},
    {0.9999999999999999, " 1.00000000000000E+000"},
    {9.999999999999996, " 1.00000000000000E+001"},
    {999999999999999.5, " 1.00000000000000E+015"},
    {9999999999999996, " 1.00000000000000E+016"},
    {DBL_MAX, " 1.79769313486232E+308"},
    {DBL_TRUE_MIN, " 4.94065645841247E-324"},
    {INFINITY, "                  +Inf"},
    {-INFINITY, "                  -Inf"},
    {NAN, "                   Nan"},
};

}  // namespace testing_support
