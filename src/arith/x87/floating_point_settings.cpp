// The run's floating-point settings loaded into the x87 and SSE units themselves.
#include "arith/x87/x86_unit_settings.h"
#include "failure/floating_point.h"

namespace failure {

void LoadFloatingPointSettings() {
  arith::LoadX86UnitSettings();
}

}  // namespace failure
