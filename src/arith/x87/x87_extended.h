// The 80-bit format as the x87 computes it: Extended is the compiler's long double, each
// operation one x87 instruction rounded to a 64-bit significand under the program's
// control word. Only this header knows that long double is the x87 format and how it
// is stored (10 bytes, then padding up to 12 or 16).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "arith/formats.h"

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "the x87 arithmetic needs long double to be the x87 80-bit format with a 64-bit "
              "significand (x86 with GCC or Clang)");

namespace arith {
namespace x87_detail {

// The storage of a long double, least significant byte first: eight bytes of significand,
// two of sign and exponent, then padding (two bytes on i686, six on x86-64). Bytes, so
// that a constant expression may copy the padding, whose value is indeterminate.
struct ExtendedBytes {
  unsigned char byte[sizeof(Extended)];
};
static_assert(sizeof(Extended) >= 10);

constexpr std::uint64_t LittleEndian(const ExtendedBytes& b, int first, int count) {
  std::uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = v << 8 | b.byte[first + i];
  return v;
}

}  // namespace x87_detail

constexpr Extended80Bits ExtendedBits(Extended x) {
  if (!std::is_constant_evaluated()) {  // two plain loads
    Extended80Bits bits;
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return bits;
  }
  const auto b = std::bit_cast<x87_detail::ExtendedBytes>(x);
  return {x87_detail::LittleEndian(b, 0, 8),
          static_cast<std::uint16_t>(x87_detail::LittleEndian(b, 8, 2))};
}

constexpr Extended ExtendedFromBits(Extended80Bits bits) {
  if (!std::is_constant_evaluated()) {
    Extended x = 0;
    std::memcpy(&x, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.sign_exponent, 2);
    return x;
  }
  x87_detail::ExtendedBytes b{};
  for (int i = 0; i < 8; ++i) b.byte[i] = static_cast<unsigned char>(bits.significand >> (8 * i));
  b.byte[8] = static_cast<unsigned char>(bits.sign_exponent);
  b.byte[9] = static_cast<unsigned char>(bits.sign_exponent >> 8);
  return std::bit_cast<Extended>(b);
}

}  // namespace arith

// |x|, one fabs.
inline Extended Magnitude(Extended x) {
  return __builtin_fabsl(x);
}

// Rounds an intermediate value to binary64 as the x87 store does, and waits for the
// processor so that an overflow of the store faults here, precisely, before anything
// after it runs (the x87 raises a pending fault only at its next instruction).
inline double StoreReal(Extended v) {
  double stored;
  asm volatile(
      "fstpl %0\n\t"
      "fwait"
      : "=m"(stored)
      : "t"(v)
      : "st");
  return stored;
}

// Makes a pending x87 fault of the operations before it arrive now.
inline void AwaitFloatingPoint() {
  asm volatile("fwait" ::: "memory");
}

// v, once a fault of the operations that computed it has arrived: here, in the frame of
// the routine that inlines this, and not at the caller's next floating-point instruction.
// The empty asm pins v as computed before the wait.
inline Extended Settled(Extended v) {
  asm volatile("" : "+t"(v));
  AwaitFloatingPoint();
  return v;
}
