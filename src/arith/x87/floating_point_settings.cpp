// The run's floating-point settings loaded into the x87 and SSE units themselves.
#include "failure/floating_point.h"

namespace failure {

void LoadFloatingPointSettings() {
  const std::uint16_t control = kControlWord;
  const std::uint32_t mxcsr = kMxcsr;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace failure
