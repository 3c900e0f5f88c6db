#include "failure/floating_point.h"

#if defined(NEWTON_SOFT_EXTENDED)
#include "arith/soft/soft_fault.h"
#endif

namespace failure {

void LoadFloatingPointSettings() {
#if defined(__x86_64__) || defined(__i386__)
  const std::uint16_t control = kControlWord;
  const std::uint32_t mxcsr = kMxcsr;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
#endif
#if defined(NEWTON_SOFT_EXTENDED)
  // The software 80-bit arithmetic takes the same traps.
  arith::soft::SetFaultsTrap(true);
#endif
}

}  // namespace failure
