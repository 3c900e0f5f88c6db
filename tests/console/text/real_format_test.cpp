// The 22-character real output form.
#include "console/text/real_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/text/number_parse.h"
#include "console/text/real_format_steps.h"
#include "support/real_format_known_texts.h"

namespace {

using console::FormatReal;
using console::kRealTextWidth;

std::string Format(Real value) {
  char text[kRealTextWidth];
  FormatReal(value, text);
  return std::string(text, kRealTextWidth);
}

// The text from the literal steps, without FormatReal's short cut.
std::string FormatBySteps(Real value) {
  const console::RealDigits digits = console::RealDigitsBySteps(std::fabs(value));
  const int e = std::abs(digits.exponent);
  char text[32];
  std::snprintf(text, sizeof text, "%c%c.%.14sE%c%03d", std::signbit(value) ? '-' : ' ',
                digits.digits[0], digits.digits + 1, digits.exponent < 0 ? '-' : '+', e);
  return text;
}

struct Row {
  Real value;
  const char* text;
};

TEST(FormatReal, Table) {
  for (const auto& row : testing_support::kKnownRealTexts)
    EXPECT_EQ(Format(row.value), row.text) << row.value;
}

// The correction c makes the last digit round up before one half: below 1 from
// 0.27795539507 of its unit, between 1 and 10 from 0.4778.
TEST(FormatReal, RoundsUpEarlyByTheCorrection) {
  const Row rows[] = {
      {2.0 / 3, " 6.66666666666667E-001"},
      {0.1234567890123453, " 1.23456789012346E-001"},  // .30 of the unit: up
      {0.1234567890123452, " 1.23456789012345E-001"},  // .21: down
      {1.0000000000000049, " 1.00000000000001E+000"},  // .4885: up
      {1.0000000000000047, " 1.00000000000000E+000"},  // .466: down
      {4503599627370495.5, " 4.50359962737050E+015"},  // 16th digit 5: up
      {9007199254740993.0, " 9.00719925474099E+015"},  // 2^53, 16th digit 2: down
      {0.30000000000000004, " 3.00000000000000E-001"},
  };
  for (const Row& row : rows) EXPECT_EQ(Format(row.value), row.text) << row.value;
}

// Just below a power of ten the top quotient lies between 1 - c and 1 and gives a
// leading 0, which the rounding carry turns into 1; exactly 1 - c has k = 0 and the carry
// reaches the placeholder instead. Either way the text keeps 15 digits.
TEST(FormatReal, JustBelowAPowerOfTen) {
  const Row rows[] = {
      {0.9999999999999998, " 1.00000000000000E+000"},  // 1 - 2^-52, the value of 1 - c
      {99999999999999.98, " 1.00000000000000E+014"},
      {1e23, " 1.00000000000000E+023"},  // binary64 9.999999999999999161e22
      {1e22, " 1.00000000000000E+022"},  // exact
      {std::nextafter(1e-300, 0.0), " 1.00000000000000E-300"},
      {std::nextafter(10.0, 0.0), " 1.00000000000000E+001"},
  };
  for (const Row& row : rows) EXPECT_EQ(Format(row.value), row.text) << row.value;
}

TEST(FormatReal, ValuesThatAreNotFiniteAreRightAligned) {
  const Real infinity = std::numeric_limits<Real>::infinity();
  EXPECT_EQ(Format(infinity), "                  +Inf");
  EXPECT_EQ(Format(-infinity), "                  -Inf");
  EXPECT_EQ(Format(std::numeric_limits<Real>::quiet_NaN()), "                   Nan");
  EXPECT_EQ(Format(-std::numeric_limits<Real>::quiet_NaN()), "                   Nan");
}

// Values whose decimal digits lie near the boundaries the short cut must recognise:
// around powers of ten, around (1 - c)·10^j, on 15- to 18-digit decimals with tails at
// the rounding thresholds, integers and short fractions, and arbitrary bit patterns.
std::vector<Real> HardValues() {
  std::vector<Real> values;
  std::mt19937_64 random(20240611);
  auto add_neighbours = [&values](Real x, int count) {
    Real below = x, above = x;
    values.push_back(x);
    for (int i = 0; i < count; ++i) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, std::numeric_limits<Real>::infinity());
      values.push_back(below);
      values.push_back(above);
    }
  };
  for (int j = -323; j <= 308; ++j) add_neighbours(std::pow(10.0, j), 6);
  const char* tails[] = {"",     "5",       "4999999", "5000001",     "2779", "27795539507",
                         "2780", "9999999", "0000001", "72204460493", "4778", "0"};
  for (int i = 0; i < 20000; ++i) {
    char text[64];
    int size = 0;
    text[size++] = static_cast<char>('1' + random() % 9);
    const int digits = 14 + static_cast<int>(random() % 4);
    for (int d = 1; d < digits; ++d) text[size++] = static_cast<char>('0' + random() % 10);
    for (const char* t = tails[random() % std::size(tails)]; *t != 0; ++t) text[size++] = *t;
    std::snprintf(text + size, sizeof text - size, "e%d", static_cast<int>(random() % 640) - 330);
    add_neighbours(std::strtod(text, nullptr), 2);
  }
  for (int i = 0; i < 20000; ++i) {
    values.push_back(static_cast<Real>(i));
    values.push_back(i + 0.5);
    values.push_back(i / 1000.0);
    values.push_back(static_cast<Real>(random() >> (random() % 64)));
  }
  for (int i = 0; i < 50000; ++i) {
    const Real x = std::bit_cast<Real>(random());
    values.push_back(x);
  }
  std::erase_if(values, [](Real x) { return !std::isfinite(x); });
  return values;
}

TEST(FormatReal, AgreesWithTheLiteralSteps) {
  int mismatches = 0;
  for (const Real value : HardValues()) {
    const std::string fast = Format(value);
    const std::string steps = FormatBySteps(value);
    if (fast != steps && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << value << ": " << fast << " vs steps " << steps;
  }
  EXPECT_EQ(mismatches, 0);
}

// Reading the text back and storing it gives a value with the same text.
TEST(FormatReal, TextReadBackGivesTheSameText) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 4000; ++i) {
    Real value = std::bit_cast<Real>(random());
    if (!std::isfinite(value) || std::fabs(value) > 1.7976931348623e308) continue;
    if (i % 2 == 0)
      value = std::ldexp(std::fmod(value, 1.0), static_cast<int>(random() % 200) - 100);
    const std::string text = Format(value);
    const console::ParsedReal read = console::ParseReal(text.substr(text.find_first_not_of(' ')));
    ASSERT_EQ(read.error_position, 0) << text;
    EXPECT_EQ(Format(StoreReal(read.value)), text) << std::hexfloat << value;
  }
}

}  // namespace
