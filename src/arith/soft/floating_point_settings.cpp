// The run's floating-point settings on the software 80-bit arithmetic: its faults trap
// from here on. On x86 the processor's own units get the settings too, so that the
// binary64 work the program leaves to them behaves as in the x87 build.
#include "arith/soft/soft_fault.h"
#include "failure/floating_point.h"
#if defined(__x86_64__) || defined(__i386__)
#include "arith/x87/x86_unit_settings.h"
#endif

namespace failure {

void LoadFloatingPointSettings() {
#if defined(__x86_64__) || defined(__i386__)
  arith::LoadX86UnitSettings();
#endif
  arith::soft::SetFaultsTrap(true);
}

}  // namespace failure
