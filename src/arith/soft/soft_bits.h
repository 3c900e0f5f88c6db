// The bits of an 80-bit value as the software arithmetic holds them: the fields of
// Extended80Bits, with the encodings its operations deliver.
#pragma once

#include <cstdint>

#include "arith/formats.h"

namespace arith::soft {

inline constexpr int kExponentBias = Extended80Bits::kExponentBias;
inline constexpr int kMaxExponentField = Extended80Bits::kMaxBiasedExponent;
inline constexpr std::uint64_t kIntegerBit = Extended80Bits::kIntegerBit;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

struct SoftBits {
  std::uint64_t significand = 0;
  // Only the low 16 bits are used. A full word, so that a value travels whole in two
  // registers and is never stored in pieces and loaded whole (a stall).
  std::uint64_t sign_exponent = 0;

  constexpr bool Negative() const { return (sign_exponent & Extended80Bits::kSignMask) != 0; }
  constexpr int ExponentField() const {
    return static_cast<int>(sign_exponent & Extended80Bits::kExponentMask);
  }

  static constexpr SoftBits Make(bool negative, int exponent_field, std::uint64_t significand) {
    return {significand, static_cast<std::uint64_t>((negative ? Extended80Bits::kSignMask : 0) |
                                                    exponent_field)};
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
