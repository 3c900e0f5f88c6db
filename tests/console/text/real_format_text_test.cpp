// The characters of the real output form from its two digit sources: the short cut's
// number and the steps' digit string must give the same 22 bytes.
#include "console/text/real_format_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using console::kRealTextWidth;

struct Row {
  bool negative;
  std::uint64_t digits;  // 15 digits, the first before the point
  int exponent;
  const char* text;
};

// Every digit in every place (the eight-digit lanes), zeros inside and at the end, and
// the exponents' extremes and their zeros.
constexpr Row kRows[] = {
    {false, 0, 0, " 0.00000000000000E+000"},
    {true, 0, 0, "-0.00000000000000E+000"},
    {false, 131597377779629, 0, " 1.31597377779629E+000"},
    {true, 537274449173857, -1, "-5.37274449173857E-001"},
    {false, 123456789012346, 15, " 1.23456789012346E+015"},
    {false, 987654321098765, 99, " 9.87654321098765E+099"},
    {false, 100000000000001, 100, " 1.00000000000001E+100"},
    {true, 999999999999999, 308, "-9.99999999999999E+308"},
    {false, 494065645841247, -324, " 4.94065645841247E-324"},
    {false, 908070605040302, -10, " 9.08070605040302E-010"},
    {false, 100000010000000, 7, " 1.00000010000000E+007"},
};

std::string FromDecimalForm(const Row& row) {
  char out[kRealTextWidth];
  console::WriteDecimalForm(row.negative, {row.digits, row.exponent}, out);
  return std::string(out, kRealTextWidth);
}

std::string FromDigitString(const Row& row) {
  console::RealDigits digits{};
  char text[16];
  std::snprintf(text, sizeof text, "%015llu", static_cast<unsigned long long>(row.digits));
  for (int i = 0; i < 15; ++i) digits.digits[i] = text[i];
  digits.exponent = row.exponent;
  char out[kRealTextWidth];
  console::WriteRealDigits(row.negative, digits, out);
  return std::string(out, kRealTextWidth);
}

TEST(RealFormatText, BothDigitSourcesGiveTheSameText) {
  for (const Row& row : kRows) {
    EXPECT_EQ(FromDecimalForm(row), row.text) << row.digits << " E" << row.exponent;
    EXPECT_EQ(FromDigitString(row), row.text) << row.digits << " E" << row.exponent;
  }
}

TEST(RealFormatText, WordsAreRightAlignedInTheField) {
  char out[kRealTextWidth];
  console::WriteRightAligned("-Inf", 4, out);
  EXPECT_EQ(std::string(out, kRealTextWidth), std::string(18, ' ') + "-Inf");
  console::WriteRightAligned("Nan", 3, out);
  EXPECT_EQ(std::string(out, kRealTextWidth), std::string(19, ' ') + "Nan");
}

}  // namespace
