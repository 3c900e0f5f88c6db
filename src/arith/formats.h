// The bit layouts of the program's two number formats.
//
// Binary64Bits decodes and composes a Real; Extended80Bits names the fields of the 80-bit
// format (whose significand carries its integer bit explicitly), and LongDoubleBits reads
// them from a long double where long double is that format. No other file decodes bits of
// either format: the arithmetic that implements Extended converts its values to and from
// Extended80Bits (ExtendedBits, ExtendedFromBits), whatever it stores them as. Everything
// here is plain integer work, the same on every target.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace arith {

// binary64: sign, 11-bit exponent biased by 1023, 52-bit fraction with a hidden integer bit.
class Binary64Bits {
 public:
  static constexpr std::uint64_t kSignMask = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kExponentMask = std::uint64_t{0x7FF} << 52;
  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  static constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
  static constexpr int kFractionBits = 52;
  static constexpr int kExponentBias = 1023;
  static constexpr int kMaxBiasedExponent = 0x7FF;  // infinities and NaNs
  // The exponent of the least subnormal's bit: value = significand·2^exponent.
  static constexpr int kDenormalExponent = 1 - kExponentBias - kFractionBits;

  static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
                "double must be IEEE binary64");

  constexpr explicit Binary64Bits(double value) : bits_(std::bit_cast<std::uint64_t>(value)) {}
  constexpr explicit Binary64Bits(std::uint64_t bits) : bits_(bits) {}

  constexpr std::uint64_t AsUint64() const { return bits_; }
  constexpr double AsDouble() const { return std::bit_cast<double>(bits_); }

  constexpr bool IsNegative() const { return (bits_ & kSignMask) != 0; }
  constexpr int BiasedExponent() const {
    return static_cast<int>((bits_ & kExponentMask) >> kFractionBits);
  }
  constexpr std::uint64_t Fraction() const { return bits_ & kFractionMask; }
  constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiasedExponent; }
  constexpr bool IsNan() const { return !IsFinite() && Fraction() != 0; }

  // For a finite value: |value| = Significand()·2^Exponent(), Significand() < 2^53.
  constexpr std::uint64_t Significand() const {
    return BiasedExponent() == 0 ? Fraction() : Fraction() | kHiddenBit;
  }
  constexpr int Exponent() const {
    return BiasedExponent() == 0 ? kDenormalExponent
                                 : BiasedExponent() - kExponentBias - kFractionBits;
  }

  // The same value with the sign bit cleared.
  constexpr Binary64Bits Magnitude() const { return Binary64Bits(bits_ & ~kSignMask); }

 private:
  std::uint64_t bits_;
};

// The 80-bit format: a 64-bit significand whose top bit is the integer bit (explicit, set
// in every normal value), then the sign and a 15-bit exponent biased by 16383.
struct Extended80Bits {
  static constexpr std::uint16_t kSignMask = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr int kSignificandBits = 64;
  static constexpr int kExponentBias = 16383;
  static constexpr int kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs
  static constexpr int kMinNormalExponent = 1 - kExponentBias;
  // The weight of the least subnormal's bit: 2^(kMinNormalExponent - 63).
  static constexpr int kDenormalExponent = kMinNormalExponent - (kSignificandBits - 1);

  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  constexpr bool IsNegative() const { return (sign_exponent & kSignMask) != 0; }
  constexpr int BiasedExponent() const { return sign_exponent & kExponentMask; }
  // For a finite value: |value| = significand·2^(Exponent() - 63).
  constexpr int Exponent() const {
    return BiasedExponent() == 0 ? kMinNormalExponent : BiasedExponent() - kExponentBias;
  }

  // 2^k, for kMinNormalExponent <= k <= 16383.
  static constexpr Extended80Bits PowerOfTwo(int k) {
    return {kIntegerBit, static_cast<std::uint16_t>(k + kExponentBias)};
  }
};

// A long double where it is this format (x86 with GCC or Clang), field by field. Its
// storage, least significant byte first: eight bytes of significand, two of sign and
// exponent, then padding (two bytes on i686, six on x86-64). A template only so that a
// target whose long double is another format can still name these in a branch it
// discards.
namespace long_double_detail {

// Bytes, so that a constant expression may copy the padding, whose value is indeterminate.
template <typename LongDouble>
struct Storage {
  static_assert(std::numeric_limits<LongDouble>::digits == 64 && sizeof(LongDouble) >= 10,
                "long double is not the 80-bit format");
  unsigned char byte[sizeof(LongDouble)];
};

template <typename LongDouble>
constexpr std::uint64_t LittleEndian(const Storage<LongDouble>& b, int first, int count) {
  std::uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = v << 8 | b.byte[first + i];
  return v;
}

}  // namespace long_double_detail

template <typename LongDouble = long double>
constexpr Extended80Bits LongDoubleBits(LongDouble x) {
  using Storage = long_double_detail::Storage<LongDouble>;
  if (!std::is_constant_evaluated()) {  // two plain loads
    Extended80Bits bits;
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return bits;
  }
  const auto b = std::bit_cast<Storage>(x);
  return {long_double_detail::LittleEndian(b, 0, 8),
          static_cast<std::uint16_t>(long_double_detail::LittleEndian(b, 8, 2))};
}

template <typename LongDouble = long double>
constexpr LongDouble LongDoubleFromBits(Extended80Bits bits) {
  using Storage = long_double_detail::Storage<LongDouble>;
  if (!std::is_constant_evaluated()) {
    LongDouble x = 0;
    std::memcpy(&x, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.sign_exponent, 2);
    return x;
  }
  Storage b{};
  for (int i = 0; i < 8; ++i) b.byte[i] = static_cast<unsigned char>(bits.significand >> (8 * i));
  b.byte[8] = static_cast<unsigned char>(bits.sign_exponent);
  b.byte[9] = static_cast<unsigned char>(bits.sign_exponent >> 8);
  return std::bit_cast<LongDouble>(b);
}

}  // namespace arith
