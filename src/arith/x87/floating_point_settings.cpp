// The run's floating-point settings loaded into the x87 and SSE units themselves.
#include "arith/floating_point_settings.h"

#include "arith/x87/x86_unit_settings.h"

namespace arith {

void LoadFloatingPointSettings() {
  LoadX86UnitSettings();
}

}  // namespace arith
