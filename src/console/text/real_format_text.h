// The characters of the real output form: its text step, from the digits of either way of
// finding them (the short cut's number or the steps' digit string), and the right-aligned
// words of a value that is not finite. Inline, as FormatReal writes every text through them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/text/real_format.h"
#include "console/text/real_format_steps.h"

namespace console {

// The digits as a number: 15 decimal digits and the exponent of the first.
struct DecimalForm {
  std::uint64_t digits;  // 10^14 <= digits < 10^15 for a value that is not zero
  int exponent;
};

namespace real_format_text_detail {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight decimal digits of n < 10^8 as characters, the first in the lowest byte:
// the halves of four digits, then pairs, then single digits, each split in every lane
// of the word at once (a product by a scaled reciprocal, exact for the lane's range).
constexpr std::uint64_t EightDigits(std::uint32_t n) {
  std::uint64_t x = (n / 10000) | std::uint64_t{n % 10000} << 32;
  std::uint64_t y = ((x * 10486) >> 20) & 0x0000007F0000007Fu;  // lane / 100 (lane < 10^4)
  x = y | (x - y * 100) << 16;
  y = ((x * 103) >> 10) & 0x000F000F000F000Fu;  // lane / 10 (lane < 100)
  x = y | (x - y * 10) << 8;
  return x + 0x3030303030303030u;
}

// Stores the characters of EightDigits at out[0..7].
inline void StoreEightDigits(std::uint64_t characters, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &characters, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(characters >> (8 * i));
  }
}

inline void WriteExponent(int exponent, char out[kRealTextWidth]) {
  out[17] = 'E';
  out[18] = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  out[19] = static_cast<char>('0' + e / 100);
  std::memcpy(out + 20, kDigitPairs + 2 * (e % 100), 2);
}

}  // namespace real_format_text_detail

// The text of a decimal form, straight from its number, at out[0..21]: the first digit,
// then the other fourteen as 6 + 8 (the six after two leading zeros that the point and the
// first digit overwrite).
inline void WriteDecimalForm(bool negative, DecimalForm form, char out[kRealTextWidth]) {
  constexpr std::uint64_t kTenTo14 = 100000000000000;
  const auto first = static_cast<std::uint32_t>(form.digits / kTenTo14);
  const std::uint64_t rest = form.digits - first * kTenTo14;
  real_format_text_detail::StoreEightDigits(
      real_format_text_detail::EightDigits(static_cast<std::uint32_t>(rest / 100000000)), out + 1);
  real_format_text_detail::StoreEightDigits(
      real_format_text_detail::EightDigits(static_cast<std::uint32_t>(rest % 100000000)), out + 9);
  out[0] = negative ? '-' : ' ';
  out[1] = static_cast<char>('0' + first);
  out[2] = '.';
  real_format_text_detail::WriteExponent(form.exponent, out);
}

// The text of the digits the steps produced, at out[0..21].
inline void WriteRealDigits(bool negative, const RealDigits& digits, char out[kRealTextWidth]) {
  out[0] = negative ? '-' : ' ';
  out[1] = digits.digits[0];
  out[2] = '.';
  std::memcpy(out + 3, digits.digits + 1, 14);
  real_format_text_detail::WriteExponent(digits.exponent, out);
}

// `size` bytes of `text` at the end of out[0..21], blanks before them.
inline void WriteRightAligned(const char* text, std::size_t size, char out[kRealTextWidth]) {
  std::memset(out, ' ', kRealTextWidth - size);
  std::memcpy(out + kRealTextWidth - size, text, size);
}

}  // namespace console
