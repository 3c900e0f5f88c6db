// What a pure operation of the software 80-bit arithmetic delivers: its result together with
// the exception flags it raises (kNoFlags for none), as the x87 would with its exceptions
// masked. The checked operations of soft_extended.h raise the flags.
#pragma once

#include <cstdint>

#include "arith/arithmetic_fault.h"
#include "arith/soft/soft_bits.h"

namespace arith::soft {

struct Outcome {
  SoftBits value;
  ExceptionFlags flags;
};

template <typename T>
struct ValueOutcome {
  T value;
  ExceptionFlags flags;
};

enum class Ordering { kLess, kEqual, kGreater, kUnordered };

}  // namespace arith::soft
