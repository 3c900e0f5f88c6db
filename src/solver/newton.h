// f(b) = b^2 + e^(-b) - 2 and its Newton iteration.
#pragma once

#include "real.h"

// The solver's routines carry plain (unmangled) names, so that the addresses of a failure
// report resolve to them as they are called here.
extern "C" {

// f and f' at B. Kept out of line: a fault here is reported with its own frame.
void FUNC(Real B, Real& FB, Real& DFB);

// Newton's method on the caller's variable, which always holds the latest iterate.
// Stops once |step| <= |B * TOL|; there is no step limit.
void NEWTON(Real& B);

}  // extern "C"
