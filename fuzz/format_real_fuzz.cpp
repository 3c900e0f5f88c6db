// FormatReal on any double (the input's first 8 bytes), under the program's floating-point
// settings for finite values:
// - the text is exactly 22 bytes: the real output form (sign position, digit, point, 14
//   digits, E, exponent sign, 3 digits) for a finite value, "+Inf", "-Inf" or "Nan"
//   right-aligned otherwise;
// - where the text reads back within the binary64 range, ParseReal's value of it, stored to
//   binary64, formats to the same 22 bytes, with one exception that the form's steps make:
//   below 1, a fraction within the rounding correction under the next power of ten (f at
//   or above 0.1 - c) is written as that power. So a text " 9.99999999999998E-00k", made
//   by rounding up a smaller value, can read back as a value the form writes as
//   " 1.00000000000000E-00(k-1)".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "arith/floating_point_settings.h"
#include "console/text/number_parse.h"
#include "console/text/real_format.h"
#include "fuzz_check.h"
#include "real.h"

namespace {

constexpr std::size_t kWidth = console::kRealTextWidth;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsRealOutputForm(const char* t) {
  if (t[0] != ' ' && t[0] != '-') return false;
  if (!IsDigit(t[1]) || t[2] != '.') return false;
  for (int i = 3; i < 17; ++i)
    if (!IsDigit(t[i])) return false;
  return t[17] == 'E' && (t[18] == '+' || t[18] == '-') && IsDigit(t[19]) && IsDigit(t[20]) &&
         IsDigit(t[21]);
}

// The one text pair the round trip may change: sign, "9.99999999999998E-" and exponent k
// becoming the same sign, "1.00000000000000E" and exponent 1 - k.
bool IsPowerOfTenBelowOneException(const char* first, const char* second) {
  if (first[0] != second[0]) return false;
  if (std::memcmp(first + 1, "9.99999999999998E-", 18) != 0) return false;
  if (std::memcmp(second + 1, "1.00000000000000E", 17) != 0) return false;
  const auto three_digits = [](const char* d) {
    return (d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0');
  };
  const int k = three_digits(first + 19);
  const int next = (second[18] == '-' ? -1 : 1) * three_digits(second + 19);
  return next == 1 - k;
}

std::string RightAligned(std::string_view word) {
  return std::string(kWidth - word.size(), ' ') + std::string(word);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);

  // Guard bytes show a write past the 22 bytes.
  char out[kWidth + 8];
  std::memset(out, '#', sizeof out);
  if (!std::isfinite(value)) {
    fuzz_support::LoadDefaultFloatingPoint();  // the program never formats these
    console::FormatReal(value, out);
    const std::string text(out, kWidth);
    const std::string expected = std::isnan(value) ? RightAligned("Nan")
                                 : value > 0       ? RightAligned("+Inf")
                                                   : RightAligned("-Inf");
    FUZZ_CHECK(text == expected, "value %a: \"%s\"", value, text.c_str());
    FUZZ_CHECK(std::memcmp(out + kWidth, "########", 8) == 0, "value %a: wrote past 22 bytes",
               value);
    return 0;
  }

  arith::LoadFloatingPointSettings();
  console::FormatReal(value, out);
  fuzz_support::LoadDefaultFloatingPoint();
  const std::string text(out, kWidth);
  FUZZ_CHECK(std::memcmp(out + kWidth, "########", 8) == 0, "value %a: wrote past 22 bytes", value);
  FUZZ_CHECK(IsRealOutputForm(out), "value %a (%.17g): \"%s\"", value, value, text.c_str());
  FUZZ_CHECK((out[0] == '-') == std::signbit(value), "value %a: \"%s\"", value, text.c_str());

  // Read back as a typed token would be (without the blank of the sign position).
  const std::string_view token = std::string_view(text).substr(text[0] == ' ' ? 1 : 0);
  const console::ParsedReal parsed = console::ParseReal(token);
  FUZZ_CHECK(parsed.error_position == 0, "\"%s\" does not read back", text.c_str());
  if (std::fabs(parsed.value) > std::numeric_limits<double>::max()) return 0;
  const Real stored = StoreReal(parsed.value);
  char again[kWidth];
  arith::LoadFloatingPointSettings();
  console::FormatReal(stored, again);
  fuzz_support::LoadDefaultFloatingPoint();
  FUZZ_CHECK(std::memcmp(again, out, kWidth) == 0 || IsPowerOfTenBelowOneException(out, again),
             "value %a: \"%s\" reads back as %a, which formats as \"%.22s\"", value, text.c_str(),
             stored, again);
  return 0;
}
