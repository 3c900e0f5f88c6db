// The interrupted thread's machine state as a signal handler receives it: what the fault
// handler reads from it and how it resumes the thread elsewhere. One implementation per
// processor (fault_context_<processor>.cpp).
#pragma once

#include <cstdint>

#include "failure/fault_kinds.h"

namespace platform::posix {

struct InterruptedState {
  std::uintptr_t location = 0;       // the faulting instruction
  std::uintptr_t stack_pointer = 0;  // at the fault
  // A floating-point fault that the processor's own flags identify; false when they do
  // not, and the signal's code decides.
  bool has_floating_point_kind = false;
  failure::FaultKind floating_point_kind = failure::FaultKind::kOtherError;
};

// Reads the state of the thread interrupted by `signal_number`; `context` is the
// handler's third argument.
InterruptedState ReadInterruptedState(int signal_number, void* context);

// The routine the thread is diverted to, as if the faulting instruction had called it.
using DivertedRoutine = void (*)(std::uintptr_t number, std::uintptr_t location,
                                 std::uintptr_t frame);

// Makes the thread resume, when the handler returns, in `routine(mapping.number, location,
// frame of the interrupted routine)` with its stack ending at `stack_top`. The pending
// floating-point faults are cleared where the mapping says so; the floating-point
// register stack starts empty, as at every call.
void DivertInterruptedThread(void* context, failure::FaultMapping mapping, std::uintptr_t location,
                             unsigned char* stack_top, DivertedRoutine routine);

}  // namespace platform::posix
