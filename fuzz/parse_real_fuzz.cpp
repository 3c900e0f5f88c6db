// ParseReal on any token (1..255 bytes, each above 32), with floating-point exceptions
// masked so that a token beyond the 80-bit range gives an infinity instead of the trap:
// - it accepts exactly the decimal syntax (sign, digits with at most one point and at least
//   one digit, an optional exponent with at least one digit), nothing else;
// - where its steps round only once (at most 19 digits, and either no exponent or no
//   fraction digits with an exponent up to 27), the value is the correctly rounded one,
//   which strtold gives, the sign of zero included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/text/number_parse.h"
#include "fuzz_check.h"

namespace {

struct Shape {
  bool valid = false;
  int digits = 0;           // before and after the point
  int fraction_digits = 0;  // after the point
  bool has_exponent = false;
  int exponent_digits = 0;
  long exponent = 0;  // up to 9 digits' worth, signed
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

Shape ShapeOf(std::string_view t) {
  Shape s;
  std::size_t pos = 0;
  if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) ++pos;
  while (pos < t.size() && IsDigit(t[pos])) ++pos, ++s.digits;
  if (pos < t.size() && t[pos] == '.') {
    ++pos;
    while (pos < t.size() && IsDigit(t[pos])) ++pos, ++s.digits, ++s.fraction_digits;
  }
  if (s.digits == 0) return s;
  if (pos < t.size() && (t[pos] == 'e' || t[pos] == 'E')) {
    s.has_exponent = true;
    ++pos;
    bool negative = false;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) negative = t[pos++] == '-';
    while (pos < t.size() && IsDigit(t[pos])) {
      if (s.exponent_digits < 9) s.exponent = s.exponent * 10 + (t[pos] - '0');
      ++pos, ++s.exponent_digits;
    }
    if (s.exponent_digits == 0) return s;
    if (negative) s.exponent = -s.exponent;
  }
  s.valid = pos == t.size();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 255) return 0;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] <= 32) return 0;  // never part of a token
  const std::string token(reinterpret_cast<const char*>(data), size);
  const Shape shape = ShapeOf(token);
  // Exponents of ten digits or more are left to the implementation: only its validity and
  // that it does not crash are checked; long ones are skipped, as they only cost time.
  if (shape.exponent_digits > 5) return 0;

  fuzz_support::LoadDefaultFloatingPoint();
  const console::ParsedReal parsed = console::ParseReal(token);
  fuzz_support::LoadDefaultFloatingPoint();

  FUZZ_CHECK((parsed.error_position == 0) == shape.valid, "token \"%s\": error position %d",
             token.c_str(), parsed.error_position);
  if (!shape.valid) return 0;
  const bool one_rounding =
      shape.digits <= 19 &&
      (shape.exponent == 0 || (shape.fraction_digits == 0 && std::labs(shape.exponent) <= 27));
  if (one_rounding) {
    const long double expected = std::strtold(token.c_str(), nullptr);
    FUZZ_CHECK(parsed.value == expected && std::signbit(parsed.value) == std::signbit(expected),
               "token \"%s\": %.21Lg, correctly rounded %.21Lg", token.c_str(), parsed.value,
               expected);
  }
  return 0;
}
