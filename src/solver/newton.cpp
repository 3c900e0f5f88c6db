#include "solver/newton.h"

#include "solver/extended_math.h"

// The 80-bit value nearest 1e-6 (not the binary64 one): it enters the stopping test unrounded.
static constexpr Extended TOL = 1.0e-6L;

__attribute__((noinline)) void FUNC(Real B, Real& FB, Real& DFB) {
  // e^(-B) is evaluated afresh for each assignment.
  FB = StoreReal(((Wide(B) * B) + solver::ExpExtended(-Wide(B))) - 2.0L);
  DFB = StoreReal((solver::ExpExtended(-Wide(B)) * -1.0L) + (Wide(B) * 2.0L));
}

__attribute__((noinline)) void NEWTON(Real& B) {
  Real FB, DFB, B1, DB;
  for (;;) {
    B1 = B;
    FUNC(B, FB, DFB);
    DB = StoreReal(Wide(FB) / DFB);  // DFB = 0 faults: division by zero
    B = StoreReal(Wide(B1) - DB);
    Extended limit = Wide(B) * TOL;
    if (Magnitude(Wide(DB)) <= Magnitude(limit)) return;
  }
}
