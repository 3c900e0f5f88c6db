// The run's floating-point settings on the software 80-bit arithmetic: its faults trap
// from here on. On x86 the processor's own units get the settings too, so that the
// binary64 work the program leaves to them behaves as in the x87 build.
#include "arith/floating_point_settings.h"

#include "arith/soft/soft_fault.h"
#if defined(__x86_64__) || defined(__i386__)
#include "arith/x87/x86_unit_settings.h"
#endif

namespace arith {

void LoadFloatingPointSettings() {
#if defined(__x86_64__) || defined(__i386__)
  LoadX86UnitSettings();
#endif
  soft::SetFaultsTrap(true);
}

}  // namespace arith
