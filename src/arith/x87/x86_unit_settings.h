// The run's floating-point settings loaded into an x86 processor's own units: the x87
// control word (its pending faults cleared first) and the SSE unit's MXCSR.
#pragma once

#include "failure/floating_point.h"

namespace arith {

inline void LoadX86UnitSettings() {
  const std::uint16_t control = failure::kControlWord;
  const std::uint32_t mxcsr = failure::kMxcsr;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace arith
