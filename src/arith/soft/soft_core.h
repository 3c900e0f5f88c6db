// The 80-bit format's arithmetic in integers, as the x87 does it under the program's settings:
// 64-bit significand, round to nearest with ties to even, denormal operands and underflow
// masked (gradual underflow), invalid operation, division by zero and overflow reported.
//
// Every operation is pure and constexpr: it returns its result together with the exception
// flags it raises (soft_outcome.h). The checked operations of soft_extended.h raise them; the
// differential tests compare these outcomes with the x87 directly.
#pragma once

#include "arith/soft/soft_add.h"
#include "arith/soft/soft_compare.h"
#include "arith/soft/soft_conversions.h"
#include "arith/soft/soft_divide.h"
#include "arith/soft/soft_entries.h"
#include "arith/soft/soft_multiply.h"
#include "arith/soft/soft_outcome.h"
