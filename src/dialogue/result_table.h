// The result table: y = a*x^4 + b*ln(x^2 + b^2) for N values of a, kept in MS.
#pragma once

#include "console/text/text_io.h"
#include "dialogue/variables.h"
#include "failure/checks.h"
#include "solver/extended_math.h"

// Part of the main routine's body (inlined, so faults and checks are located there).
__attribute__((always_inline)) inline void ResultTable() {
  A = StoreReal(Wide(AN));
  if (N < 1) return;
  const SmallInt last = N;
  for (I = 1;; ++I) {
    UNDERLN = StoreReal(Wide(X) * X + Wide(B) * B);
    // The product from the left, one factor at a time; ln of the stored UNDERLN.
    Y = StoreReal((((Wide(X) * A) * X) * X) * X + solver::LnExtended(UNDERLN) * B);
    MS(I) = Y;
    console::WriteText("a=");
    CheckConsoleResult();
    console::WriteReal(A);
    CheckConsoleResult();
    console::WriteText("   y=");
    CheckConsoleResult();
    console::WriteReal(MS(I));
    CheckConsoleResult();
    console::WriteLineEnd();
    CheckConsoleResult();
    A = StoreReal(Wide(A) + DA);
    if (I == last) break;
  }
}
