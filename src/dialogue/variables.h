// The module-level variables of the dialogue, all zero when the program starts.
#pragma once

#include "failure/checks.h"
#include "real.h"

// The table of the y values, slots 1 to 10; every access checks its index.
struct MASSIVE {
  Real slots[10];

  // Inlined, so that a failed check is located in the routine that made it.
  __attribute__((always_inline)) Real& operator()(SmallInt index) {
    if (index < 1 || index > 10) FailRangeCheck();
    return slots[index - 1];
  }
};

extern Real X;        // x: the solver's start value and the x of the table
extern SmallInt AN;   // the a-start value
extern Real DA;       // the step of a
extern SmallInt N;    // the row count
extern Real B;        // b: a copy of x, turned into the root by NEWTON
extern Real A;        // a of the current row
extern Real UNDERLN;  // x^2 + b^2 of the current row
extern Real Y;        // y of the current row
extern SmallInt I;    // the row counter
extern MASSIVE MS;

// Zeroes every variable again (for harnesses that run the dialogue more than once).
void ResetDialogueVariables();
