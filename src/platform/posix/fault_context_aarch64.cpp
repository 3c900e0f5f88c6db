#include <signal.h>
#include <ucontext.h>

#include "platform/posix/fault_context.h"

namespace platform::posix {

// The 80-bit arithmetic is software here and raises its own errors: no floating-point
// fault reaches the handler, so the signal's code alone names a SIGFPE.
InterruptedState ReadInterruptedState(int /*signal_number*/, void* context) {
  const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
  InterruptedState state;
  state.location = static_cast<std::uintptr_t>(machine.pc);
  state.stack_pointer = static_cast<std::uintptr_t>(machine.sp);
  return state;
}

// A call leaves its return location in the link register (x30), not on the stack; the
// frame chain runs through x29. The floating-point unit holds no pending fault to clear.
void DivertInterruptedThread(void* context, failure::FaultMapping mapping, std::uintptr_t location,
                             unsigned char* stack_top, DivertedRoutine routine) {
  mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
  auto top = reinterpret_cast<std::uintptr_t>(stack_top);
  top &= ~static_cast<std::uintptr_t>(15);
  machine.sp = top;
  machine.regs[0] = mapping.number;
  machine.regs[1] = location;
  machine.regs[2] = machine.regs[29];  // the interrupted routine's frame
  machine.regs[30] = location;         // as if the faulting instruction had made the call
  machine.pc = reinterpret_cast<std::uintptr_t>(routine);
}

}  // namespace platform::posix
