// ParseInteger on any token (1..255 bytes, each above 32): it agrees with the integer
// syntax written out here step by step, in value and in validity, and an error position
// points into the token or just past it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text/number_parse.h"
#include "fuzz_check.h"

namespace {

struct Expected {
  bool valid;
  std::int32_t value;
};

int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// The syntax, 0-based: sign, base prefix, leading zeros (the last byte stays), digits of
// the base, and the limit of the base checked after every digit.
Expected Reference(std::string_view t) {
  const std::size_t length = t.size();
  std::size_t pos = 0;
  bool negative = false;
  if (t[pos] == '-') {
    negative = true;
    ++pos;
  } else if (t[pos] == '+') {
    ++pos;
  }
  unsigned base = 10;
  if (pos < length && (t[pos] == '$' || t[pos] == 'x' || t[pos] == 'X')) {
    base = 16;
    pos += 1;
  } else if (pos + 1 < length && t[pos] == '0' && (t[pos + 1] == 'x' || t[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  } else if (pos < length && t[pos] == '%') {
    base = 2;
    pos += 1;
  } else if (pos < length && t[pos] == '&') {
    base = 8;
    pos += 1;
  }
  while (pos + 1 < length && t[pos] == '0') ++pos;
  if (pos >= length) return {false, 0};
  const std::uint64_t limit = base == 10 ? (negative ? 2147483648u : 2147483647u) : 4294967295u;
  std::uint64_t value = 0;
  for (; pos < length; ++pos) {
    const int digit = DigitValue(static_cast<unsigned char>(t[pos]));
    if (digit >= static_cast<int>(base)) return {false, 0};
    value = value * base + static_cast<unsigned>(digit);
    if (value > limit) return {false, 0};
  }
  const std::uint32_t pattern = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return {true, static_cast<std::int32_t>(pattern)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 255) return 0;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] <= 32) return 0;  // never part of a token
  const std::string_view token(reinterpret_cast<const char*>(data), size);
  const console::ParsedInteger parsed = console::ParseInteger(token);
  const Expected expected = Reference(token);
  const std::string text(token);
  FUZZ_CHECK((parsed.error_position == 0) == expected.valid, "token \"%s\": error position %d",
             text.c_str(), parsed.error_position);
  if (expected.valid) {
    FUZZ_CHECK(parsed.value == expected.value, "token \"%s\": %d, expected %d", text.c_str(),
               parsed.value, expected.value);
  } else {
    FUZZ_CHECK(parsed.error_position >= 1 && parsed.error_position <= static_cast<int>(size) + 1,
               "token \"%s\": error position %d", text.c_str(), parsed.error_position);
  }
  return 0;
}
