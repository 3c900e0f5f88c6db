// The run's floating-point settings loaded into an x86 processor's own units: the x87
// control word (its pending faults cleared first) and the SSE unit's MXCSR.
#pragma once

#include "arith/floating_point_settings.h"

namespace arith {

inline void LoadX86UnitSettings() {
  const std::uint16_t control = kControlWord;
  const std::uint32_t mxcsr = kMxcsr;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace arith
