// Shared by the fuzz targets: a failed property prints what was seen and aborts, which
// libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, ...)                                 \
  do {                                                             \
    if (!(condition)) {                                            \
      std::fprintf(stderr, "property failed: %s\n  ", #condition); \
      std::fprintf(stderr, __VA_ARGS__);                           \
      std::fprintf(stderr, "\n");                                  \
      std::abort();                                                \
    }                                                              \
  } while (0)

namespace fuzz_support {

// The floating-point environment a C++ program starts with: all exceptions masked,
// 64-bit significand, round to nearest, no pending flags.
inline void LoadDefaultFloatingPoint() {
  const std::uint16_t control = 0x037F;
  const std::uint32_t mxcsr = 0x1F80;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace fuzz_support
