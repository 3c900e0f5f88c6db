// The floating-point settings of the whole run.
//
// x87 control word 0x1332: invalid operation, division by zero and overflow trap;
// denormal, underflow and inexact are masked; 64-bit significand; round to nearest.
// The SSE unit gets the same traps (MXCSR 0x1900).
#pragma once

#include <cstdint>

namespace arith {

inline constexpr std::uint16_t kControlWord = 0x1332;
inline constexpr std::uint32_t kMxcsr = 0x1900;

// Clears the pending floating-point faults and loads the settings. Implemented by the
// arithmetic in use (arith/x87/ or arith/soft/).
void LoadFloatingPointSettings();

}  // namespace arith
