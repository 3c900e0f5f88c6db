#include "console/number_parse.h"

#include <array>
#include <cstdint>

namespace console {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// 10^n as 1 multiplied by 10, n times, each product rounded to the 80-bit format. The
// first powers come from a table built the same way at compile time.
constexpr int kTabledPowers = 64;
constexpr std::array<Extended, kTabledPowers> kPowersOfTen = [] {
  std::array<Extended, kTabledPowers> powers{};
  Extended power = 1;
  for (int n = 0; n < kTabledPowers; ++n) {
    powers[n] = power;
    power = power * 10;
  }
  return powers;
}();

Extended PowerOfTen(std::int32_t n) {
  if (n < kTabledPowers) return kPowersOfTen[n];
  Extended power = kPowersOfTen[kTabledPowers - 1];
  // Past about 10^4932 the product overflows: under the program's settings that faults
  // here; with overflow masked the loop ends at the infinity instead of running on.
  for (std::int32_t i = kTabledPowers - 1; i < n && !__builtin_isinf(power); ++i) {
    power = power * 10;
    AwaitFloatingPoint();
  }
  return power;
}

Extended Scale(Extended m, std::int32_t n, bool divide) {
  const Extended t = PowerOfTen(n);
  return divide ? m / t : m * t;
}

}  // namespace

ParsedInteger ParseInteger(std::string_view token) {
  const std::size_t length = token.size();
  std::size_t pos = 0;  // 0-based; error positions are reported 1-based
  bool negative = false;
  if (pos < length && (token[pos] == '-' || token[pos] == '+')) negative = token[pos++] == '-';

  std::uint64_t base = 10;
  if (pos < length && (token[pos] == '$' || token[pos] == 'x' || token[pos] == 'X')) {
    base = 16;
    ++pos;
  } else if (pos + 1 < length && token[pos] == '0' && (token[pos + 1] == 'x' || token[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  } else if (pos < length && token[pos] == '%') {
    base = 2;
    ++pos;
  } else if (pos < length && token[pos] == '&') {
    base = 8;
    ++pos;
  }

  while (pos + 1 < length && token[pos] == '0') ++pos;  // leading zeros; the last one stays
  if (pos >= length) return {0, static_cast<int>(pos + 1)};  // a sign or prefix alone

  const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
  std::uint64_t value = 0;
  for (; pos < length; ++pos) {
    const auto digit = static_cast<std::uint64_t>(DigitValue(token[pos]));
    if (digit >= base) return {0, static_cast<int>(pos + 1)};
    value = value * base + digit;
    if (value > limit) return {0, static_cast<int>(pos + 1)};
  }
  // Negated when negative, then taken modulo 2^32 as a signed 32-bit value.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return {static_cast<std::int32_t>(bits), 0};
}

ParsedReal ParseReal(std::string_view token) {
  const std::size_t length = token.size();
  std::size_t pos = 0;
  bool negative = false;
  if (pos < length && (token[pos] == '-' || token[pos] == '+')) negative = token[pos++] == '-';

  // Mantissa: m := m * 10 + d for every digit; after a point, p counts the scale.
  Extended m = 0;
  bool any_digit = false;
  for (; pos < length && IsDecimalDigit(token[pos]); ++pos) {
    m = m * 10 + (token[pos] - '0');
    any_digit = true;
  }
  if (pos < length && token[pos] == '.') {
    ++pos;
    Extended p = 1;
    for (; pos < length && IsDecimalDigit(token[pos]); ++pos) {
      m = m * 10 + (token[pos] - '0');
      p = p * 10;
      any_digit = true;
    }
    m = m / p;
  }
  if (!any_digit) return {0, static_cast<int>(pos + 1)};

  // Exponent. A value beyond the 32-bit range (ten digits or more) is held at the
  // largest one: far past 10^4932 either way, it overflows like any exponent of 9863 or
  // more.
  std::int32_t n = 0;
  bool exponent_negative = false;
  if (pos < length && (token[pos] == 'E' || token[pos] == 'e')) {
    ++pos;
    if (pos < length && (token[pos] == '-' || token[pos] == '+'))
      exponent_negative = token[pos++] == '-';
    if (pos >= length || !IsDecimalDigit(token[pos])) return {0, static_cast<int>(pos + 1)};
    std::int64_t accumulated = 0;
    for (; pos < length && IsDecimalDigit(token[pos]); ++pos) {
      accumulated = accumulated * 10 + (token[pos] - '0');
      if (accumulated > INT32_MAX) accumulated = INT32_MAX;
    }
    n = static_cast<std::int32_t>(accumulated);
  }
  if (pos < length) return {0, static_cast<int>(pos + 1)};

  m = m * (negative ? -1.0L : 1.0L);  // "-0" gives negative zero
  constexpr std::int32_t kSplit = 4930;
  if (n > kSplit) {
    m = Scale(m, kSplit, exponent_negative);
    n -= kSplit;
  }
  m = Scale(m, n, exponent_negative);
  AwaitFloatingPoint();  // an overflow of the scaling faults here, inside the read
  return {m, 0};
}

}  // namespace console
