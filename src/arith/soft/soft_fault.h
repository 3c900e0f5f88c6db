// How a software floating-point operation ends the program when it faults.
#pragma once

#include <cstdint>

namespace arith::soft {

// Raises run-time error `number` located at `return_address`, the return point of the
// faulting operation's call, in the frame of the routine that called it. `own_frame` is
// the faulting operation's own frame (its __builtin_frame_address(0)), whose first word
// links to the caller's frame.
[[noreturn]] void RaiseFault(std::uint16_t number, void* return_address, void* own_frame);

// Whether a fault raises its run-time error (the program's settings) or the operation
// delivers its default result quietly, as the x87 does with its exceptions masked, the
// state in which a process starts. Read only when an operation faults.
extern bool faults_trap;
inline void SetFaultsTrap(bool trap) {
  faults_trap = trap;
}

}  // namespace arith::soft

// In a checked operation (never inlined): raises the outcome's fault, if any and if faults
// trap, at the return point of this operation's call.
#define NEWTON_SOFT_RAISE_ON_FAULT(fault)                                                          \
  do {                                                                                             \
    if ((fault) != 0 && ::arith::soft::faults_trap) [[unlikely]]                                   \
      ::arith::soft::RaiseFault((fault), __builtin_return_address(0), __builtin_frame_address(0)); \
  } while (false)
