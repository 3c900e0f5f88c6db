// The run's floating-point settings on the software 80-bit arithmetic: its faults trap
// from here on. On x86 the processor's own units get the settings too, so that the
// binary64 work the program leaves to them behaves as in the x87 build.
#include "arith/soft/soft_fault.h"
#include "failure/floating_point.h"

namespace failure {

void LoadFloatingPointSettings() {
#if defined(__x86_64__) || defined(__i386__)
  const std::uint16_t control = kControlWord;
  const std::uint32_t mxcsr = kMxcsr;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
#endif
  arith::soft::SetFaultsTrap(true);
}

}  // namespace failure
