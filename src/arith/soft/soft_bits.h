// The bits of an 80-bit value, laid out as the x87 stores one: a 64-bit significand with
// an explicit integer bit, then a 16-bit word of sign (top bit) and biased exponent.
#pragma once

#include <cstdint>

namespace arith::soft {

inline constexpr int kExponentBias = 16383;
inline constexpr int kMaxExponentField = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

struct SoftBits {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  constexpr bool Negative() const { return (sign_exponent & 0x8000) != 0; }
  constexpr int ExponentField() const { return sign_exponent & 0x7FFF; }

  static constexpr SoftBits Make(bool negative, int exponent_field, std::uint64_t significand) {
    return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent_field)};
  }
  static constexpr SoftBits Zero(bool negative) { return Make(negative, 0, 0); }
  static constexpr SoftBits Infinity(bool negative) {
    return Make(negative, kMaxExponentField, kIntegerBit);
  }
  // The quiet NaN an invalid operation delivers when it does not trap.
  static constexpr SoftBits Indefinite() {
    return Make(true, kMaxExponentField, kIntegerBit | kQuietBit);
  }

  friend constexpr bool operator==(SoftBits, SoftBits) = default;
};

}  // namespace arith::soft
