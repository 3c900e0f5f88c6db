// Powers of ten as 64-bit significands, built at compile time from exact big integers.
//
// Entry s holds significand·2^binary_exponent with significand in [2^63, 2^64) and
//   significand·2^binary_exponent <= 10^s < significand·2^binary_exponent·(1 + 2^-62),
// that is 10^s truncated to 64 significant bits. They let the real output form scale a
// binary64 value by a power of ten in one 64×64-bit product with a known error bound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console {

struct DecimalPower {
  std::uint64_t significand;
  int binary_exponent;
};

inline constexpr int kMinDecimalPower = -300;
inline constexpr int kMaxDecimalPower = 345;

namespace decimal_powers_detail {

// A non-negative integer of up to 27 32-bit limbs, least significant first.
struct BigInteger {
  static constexpr int kLimbs = 27;
  std::uint32_t limb[kLimbs] = {};

  constexpr void MultiplyBy5() {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : limb) {
      const std::uint64_t v = std::uint64_t{l} * 5 + carry;
      l = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
  }
  constexpr void DivideBy5() {  // floor
    std::uint64_t remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const std::uint64_t v = (remainder << 32) | limb[i];
      limb[i] = static_cast<std::uint32_t>(v / 5);
      remainder = v % 5;
    }
  }
  constexpr int BitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (limb[i] != 0) return 32 * i + 32 - __builtin_clz(limb[i]);
    return 0;
  }
  constexpr bool Bit(int index) const { return (limb[index / 32] >> (index % 32)) & 1; }
  // The top 64 bits, truncated, as significand·2^shift (the value needs at least 64 bits).
  constexpr DecimalPower Top64() const {
    const int length = BitLength();
    std::uint64_t top = 0;
    for (int i = length - 1; i >= length - 64; --i) top = (top << 1) | (Bit(i) ? 1 : 0);
    return {top, length - 64};
  }
};

// 2^kScaleBits / 5^300 still has more than 64 bits, so every negative power keeps its
// 64 significant bits.
inline constexpr int kScaleBits = 800;

constexpr std::array<DecimalPower, kMaxDecimalPower - kMinDecimalPower + 1> BuildTable() {
  std::array<DecimalPower, kMaxDecimalPower - kMinDecimalPower + 1> table{};
  // 10^s = 5^s·2^s; below 2^64 the shift is a left shift by the missing bits.
  BigInteger power;
  power.limb[0] = 1;
  for (int s = 0; s <= kMaxDecimalPower; ++s) {
    const int length = power.BitLength();
    DecimalPower entry{};
    if (length >= 64) {
      entry = power.Top64();
    } else {
      const std::uint64_t value = std::uint64_t{power.limb[0]} | std::uint64_t{power.limb[1]} << 32;
      entry = {value << (64 - length), length - 64};
    }
    entry.binary_exponent += s;
    table[s - kMinDecimalPower] = entry;
    power.MultiplyBy5();
  }
  // 10^-j = 2^-j·(floor(2^kScaleBits / 5^j))·2^-kScaleBits, the floors taken one by one.
  BigInteger scaled;
  scaled.limb[kScaleBits / 32] = std::uint32_t{1} << (kScaleBits % 32);
  for (int j = 1; j <= -kMinDecimalPower; ++j) {
    scaled.DivideBy5();
    DecimalPower entry = scaled.Top64();
    entry.binary_exponent -= kScaleBits + j;
    table[-j - kMinDecimalPower] = entry;
  }
  return table;
}

}  // namespace decimal_powers_detail

// The table as two arrays, significands and exponents: 6.5 KB of read-only data instead
// of 10 KB of padded pairs (every page of it is mapped into each run).
struct DecimalPowerTable {
  std::uint64_t significand[kMaxDecimalPower - kMinDecimalPower + 1];
  std::int16_t binary_exponent[kMaxDecimalPower - kMinDecimalPower + 1];
};
inline constexpr DecimalPowerTable kDecimalPowers = [] {
  const auto pairs = decimal_powers_detail::BuildTable();
  DecimalPowerTable table{};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    table.significand[i] = pairs[i].significand;
    table.binary_exponent[i] = static_cast<std::int16_t>(pairs[i].binary_exponent);
  }
  return table;
}();

// 10^s for kMinDecimalPower <= s <= kMaxDecimalPower.
constexpr DecimalPower DecimalPowerOf(int s) {
  return {kDecimalPowers.significand[s - kMinDecimalPower],
          kDecimalPowers.binary_exponent[s - kMinDecimalPower]};
}

}  // namespace console
