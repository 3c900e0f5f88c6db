// An unsigned 128-bit integer and the full 64×64-bit product, for exact work on significands
// wider than one word. Plain integer work, the same on every target.
#pragma once

#include <cstdint>

namespace arith {

// An unsigned 128-bit integer as two 64-bit halves: comparisons, addition and subtraction
// modulo 2^128, shifts by 0..127.
struct UInt128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  constexpr UInt128() = default;
  constexpr UInt128(std::uint64_t v) : low(v) {}  // NOLINT: widens like an integer
  constexpr UInt128(std::uint64_t h, std::uint64_t l) : high(h), low(l) {}

  friend constexpr bool operator==(UInt128 a, UInt128 b) = default;
  friend constexpr bool operator<(UInt128 a, UInt128 b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  }
  friend constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }
  friend constexpr bool operator<=(UInt128 a, UInt128 b) { return !(b < a); }
  friend constexpr bool operator>=(UInt128 a, UInt128 b) { return !(a < b); }

  // Modulo 2^128, like the built-in unsigned types.
  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
  }
  friend constexpr UInt128 operator<<(UInt128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.low << (n - 64), 0};
    return {a.high << n | a.low >> (64 - n), a.low << n};
  }
  friend constexpr UInt128 operator>>(UInt128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.high >> (n - 64)};
    return {a.high >> n, a.low >> n | a.high << (64 - n)};
  }
};

// The full product a·b from four 32×32-bit products; the reference for Multiply64.
constexpr UInt128 Multiply64ByHalves(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  // The middle column: at most 3·(2^32 - 1), no overflow.
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFu) + (low_high & 0xFFFFFFFFu);
  return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xFFFFFFFFu)};
}

// The full product a·b. Where the compiler has a 128-bit product (one instruction on
// 64-bit processors) it is used; elsewhere the four partial products.
constexpr UInt128 Multiply64(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Native = unsigned __int128;
  const Native product = static_cast<Native>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return Multiply64ByHalves(a, b);
#endif
}

}  // namespace arith
