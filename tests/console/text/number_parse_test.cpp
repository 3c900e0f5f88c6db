// The syntax and conversion of typed integers and reals.
#include "console/text/number_parse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "arith/floating_point_settings.h"
#include "failure/report.h"
#include "platform/fault_handler.h"

namespace {

using console::ParseInteger;
using console::ParseReal;

struct IntegerRow {
  const char* token;
  std::int32_t value;
};

TEST(ParseInteger, AcceptedTokens) {
  const IntegerRow rows[] = {
      {"12", 12},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {"+5", 5},
      {"$10", 16},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0X10", 16},
      {"$ff", 255},
      {"%101", 5},
      {"&17", 15},
      {"-$8000", -32768},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},  // the 32-bit pattern negated
      {"%11111111111111111111111111111111", -1},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"0000000000000000000000000012", 12},  // leading zeros count for nothing
  };
  for (const IntegerRow& row : rows) {
    const console::ParsedInteger parsed = ParseInteger(row.token);
    EXPECT_EQ(parsed.error_position, 0) << row.token;
    EXPECT_EQ(parsed.value, row.value) << row.token;
  }
}

struct MalformedRow {
  const char* token;
  int error_position;
};

TEST(ParseInteger, MalformedTokensAndWhere) {
  const MalformedRow rows[] =
      {
          {"12abc", 3},
          {"1.5", 2},
          {"1e3", 2},
          {"+", 2},
          {"-", 2},
          {"$", 2},
          {"0x", 3},
          {"&8", 2},
          {"%2", 2},
          {"--1", 2},
          {"2147483648", 10},  // one past the decimal limit
          {"-2147483649", 11},
          {"$100000000", 10},
          {"12 ", 3},
          {"$-1", 2},
      };
  for (const MalformedRow& row : rows) {
    const console::ParsedInteger parsed = ParseInteger(row.token);
    EXPECT_EQ(parsed.error_position, row.error_position) << row.token;
    EXPECT_EQ(parsed.value, 0) << row.token;
  }
}

struct RealRow {
  const char* token;
  Extended value;
};

TEST(ParseReal, AcceptedTokens) {
  const RealRow rows[] = {
      {"1", 1},
      {"1.", 1},
      {".5", 0.5L},
      {"-.5e-2", -0.005L},
      {"1E+03", 1000},
      {"007.50", 7.5L},
      {"1.e5", 100000},
      {"+2.5e1", 25},
      {"0.1", 0.1L},
      {"1e0000000000000000001", 10},  // a long exponent of small value is no problem
      // 20 digits: the first steps past 2^64 round to even.
      {"18446744073709551616", 0x1p64L},
      {"18446744073709551617", 0x1p64L},
      {"18446744073709551619", 18446744073709551620.0L},
  };
  for (const RealRow& row : rows) {
    const console::ParsedReal parsed = ParseReal(row.token);
    EXPECT_EQ(parsed.error_position, 0) << row.token;
    EXPECT_EQ(parsed.value, row.value) << row.token;
  }
}

TEST(ParseReal, MinusZeroIsNegativeZero) {
  const console::ParsedReal parsed = ParseReal("-0");
  EXPECT_EQ(parsed.error_position, 0);
  EXPECT_EQ(parsed.value, 0);
  EXPECT_TRUE(arith::ExtendedBits(parsed.value).IsNegative());
}

// Every step rounds in 80 bits: m / 10^8 and then × 10^13 give 5432076293463999999.5,
// which the store rounds down, while the nearest binary64 of the decimal is ...000512.
TEST(ParseReal, RoundsAtEveryStep) {
  const console::ParsedReal parsed = ParseReal("543207.62934640e13");
  ASSERT_EQ(parsed.error_position, 0);
  EXPECT_EQ(parsed.value, 5432076293463999999.5L);
  EXPECT_EQ(StoreReal(parsed.value), 5432076293463999488.0);
}

TEST(ParseReal, RangeOfTheIntermediateFormat) {
  const console::ParsedReal large = ParseReal("1e400");
  ASSERT_EQ(large.error_position, 0);
  EXPECT_LT(large.value, std::numeric_limits<Extended>::max());
  EXPECT_GT(large.value, Wide(DBL_MAX));

  const console::ParsedReal small = ParseReal("1e-400");
  ASSERT_EQ(small.error_position, 0);
  EXPECT_GT(small.value, 0);
  EXPECT_EQ(StoreReal(small.value), 0.0);
}

TEST(ParseReal, MalformedTokensAndWhere) {
  const MalformedRow rows[] = {
      {".", 1},
      {"e5", 1},
      {"1e", 3},
      {"1e+", 4},
      {"1,5", 2},
      {"1.2.3", 4},
      {"inf", 1},
      {"nan", 1},
      {"0x10", 2},
      {"$10", 1},
      {"--1", 2},
      {"+-1", 2},
      {"1e5x", 4},
      {"-", 2},
      {"1e-+5", 4},
      // Digits are taken eight bytes at a time: bytes next to '0' and '9' inside a run.
      {"12345x789", 6},
      {"1234567:9", 8},
      {"123456/89", 7},
      {"12\xFA"
       "456789",
       3},
      {"1.2345678901234567e", 20},
      {"12345678.9012345\xFF", 17},
      // An exponent that ends a token of eight bytes or more is taken in one step too.
      {"1.5e12345x7", 10},
      {"123.5e1:", 8},
      {"1234.5e/1", 8},
      {"12345678e9\xFF", 11},
      {"1.5e+1234567a", 13},
      {"123456.5e9:", 11},
  };
  for (const MalformedRow& row : rows) {
    const console::ParsedReal parsed = ParseReal(row.token);
    EXPECT_EQ(parsed.error_position, row.error_position) << row.token;
  }
}

// The steps written out plainly: m := m × 10 + d, p := p × 10, m / p, the sign, and
// the powers of ten as 1 multiplied by 10 n times, every operation in 80 bits.
Extended ConvertStepByStep(const std::string& digits, std::size_t point, bool negative,
                           bool exponent_negative, int n) {
  Extended m = 0;
  Extended p = 1;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    m = m * 10 + (digits[i] - '0');
    if (i >= point) p = p * 10;
  }
  m = m / p;
  if (negative) m = m * -1;
  auto scale = [&m, exponent_negative](int count) {
    Extended t = 1;
    for (int i = 0; i < count; ++i) t = t * 10;
    m = exponent_negative ? m / t : m * t;
  };
  if (n > 4930) {
    scale(4930);
    n -= 4930;
  }
  scale(n);
  return m;
}

// Long mantissas (past the 19 digits an integer holds exactly), fractions and exponents
// (absent, with or without a sign, with leading zeros), including the split at 4930.
TEST(ParseReal, AgreesWithTheStepsWrittenOut) {
  std::mt19937 random(99);
  for (int i = 0; i < 3000; ++i) {
    std::string digits;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
    const std::size_t point = random() % (digits.size() + 1);
    const bool negative = random() % 2 == 0;
    const bool exponent_negative = random() % 2 == 0;
    int n = static_cast<int>(random() % 41);
    if (i % 500 == 0) n = 4920 + static_cast<int>(random() % 20);
    std::string token = negative ? "-" : "";
    token += digits.substr(0, point);
    if (point < digits.size() || i % 3 != 0) token += "." + digits.substr(point);
    switch (i % 4) {
      case 0:  // no exponent
        n = 0;
        break;
      case 1:  // no sign
        if (exponent_negative) n = 0;
        token += (i % 8 == 1 ? "e" : "E") + std::to_string(n);
        break;
      default:
        token += std::string(i % 8 < 4 ? "e" : "E") + (exponent_negative ? "-" : "+") +
                 std::string(random() % 9, '0') + std::to_string(n);
        break;
    }
    const console::ParsedReal parsed = ParseReal(token);
    ASSERT_EQ(parsed.error_position, 0) << token;
    const Extended expected = ConvertStepByStep(digits, point, negative, exponent_negative, n);
    ASSERT_EQ(parsed.value, expected) << token;
  }
}

// The powers of ten are kept once computed: each must be the product chain itself.
TEST(ParseReal, EveryPowerOfTenIsTheChainOfProducts) {
  volatile Extended ten = 10;  // keeps the chain a run-time computation
  Extended power = 1;
  for (int n = 0; n <= 4932; ++n, power = power * ten) {
    const console::ParsedReal parsed = ParseReal("1e" + std::to_string(n));
    ASSERT_EQ(parsed.value, power) << n;
    ASSERT_EQ(ParseReal("1e-" + std::to_string(n)).value, 1 / power) << n;
  }
}

// Under the program's fault handling and floating-point settings (overflow traps), a
// conversion that leaves the 80-bit range ends the process with run-time error 205
// during the read; one that stays in range returns.
[[noreturn]] void ReadUnderProgramSettings(const char* token, bool store) {
  platform::InstallFaultHandler();
  arith::LoadFloatingPointSettings();
  failure::OpenReportStream();
  const console::ParsedReal parsed = ParseReal(token);
  if (store) static_cast<void>(StoreReal(parsed.value));
  _exit(parsed.error_position == 0 ? 0 : 1);
}

using ParseRealDeathTest = testing::Test;

TEST_F(ParseRealDeathTest, OverflowOfTheIntermediateFormatFaults) {
  for (const char* token :
       {"1e5000", "1e-10000", "1e4933", "-1e-9863", "1e99999999999", "1e-99999999999", "0e10000"}) {
    EXPECT_EXIT(ReadUnderProgramSettings(token, false), testing::ExitedWithCode(205), "") << token;
  }
}

TEST_F(ParseRealDeathTest, ValuesWithinTheIntermediateFormatDoNotFault) {
  for (const char* token : {"1e4932", "1e-4940", "1e-9862", "1e400", "-1e-400"}) {
    EXPECT_EXIT(ReadUnderProgramSettings(token, false), testing::ExitedWithCode(0), "") << token;
  }
}

TEST_F(ParseRealDeathTest, StoringAValueBeyondBinary64Faults) {
  EXPECT_EXIT(ReadUnderProgramSettings("1e400", true), testing::ExitedWithCode(205), "");
  EXPECT_EXIT(ReadUnderProgramSettings("1e-400", true), testing::ExitedWithCode(0), "");
}

}  // namespace
