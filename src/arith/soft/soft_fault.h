// How a software floating-point operation ends the program when it faults.
#pragma once

#include <cstdint>

namespace arith::soft {

// Raises run-time error `number` located at `return_address`, the return point of the
// faulting operation's call, in the frame of the routine that called it. `own_frame` is
// the faulting operation's own frame (its __builtin_frame_address(0)), whose first word
// links to the caller's frame.
[[noreturn]] void RaiseFault(std::uint16_t number, void* return_address, void* own_frame);

}  // namespace arith::soft

// In a checked operation (never inlined): raises the outcome's fault, if any, at the return
// point of this operation's call.
#define NEWTON_SOFT_RAISE_ON_FAULT(fault)                                                          \
  do {                                                                                             \
    if ((fault) != 0) [[unlikely]]                                                                 \
      ::arith::soft::RaiseFault((fault), __builtin_return_address(0), __builtin_frame_address(0)); \
  } while (false)
