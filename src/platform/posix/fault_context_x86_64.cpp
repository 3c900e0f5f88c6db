#include <signal.h>
#include <ucontext.h>

#include <cstring>

#include "platform/posix/fault_context.h"
#include "platform/x86_fault_flags.h"

namespace platform::posix {
namespace {

// The trap numbers of an x87 fault and of an SSE fault.
constexpr long kTrapX87 = 16, kTrapSimd = 19;

}  // namespace

InterruptedState ReadInterruptedState(int signal_number, void* context) {
  const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
  const greg_t* registers = machine->gregs;
  const _libc_fpstate* fpu = machine->fpregs;
  InterruptedState state;
  state.location = static_cast<std::uintptr_t>(registers[REG_RIP]);
  state.stack_pointer = static_cast<std::uintptr_t>(registers[REG_RSP]);
  if (signal_number != SIGFPE || fpu == nullptr) return state;
  if (registers[REG_TRAPNO] == kTrapX87) {
    // The x87 reports a fault at its next instruction; the faulting one is the
    // processor's last floating-point instruction pointer.
    const unsigned flags = fpu->swd & ~fpu->cwd & 0x3F;
    state.floating_point_kind = KindOfX86FaultFlags(flags, (fpu->swd & kX87StackFault) != 0);
    state.has_floating_point_kind = true;
    state.location = static_cast<std::uintptr_t>(fpu->rip);
  } else if (registers[REG_TRAPNO] == kTrapSimd) {
    const unsigned flags = fpu->mxcsr & ~(fpu->mxcsr >> 7) & 0x3F;
    state.floating_point_kind = KindOfX86FaultFlags(flags);
    state.has_floating_point_kind = true;
  }
  return state;
}

void DivertInterruptedThread(void* context, failure::FaultMapping mapping, std::uintptr_t location,
                             unsigned char* stack_top, DivertedRoutine routine) {
  auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
  greg_t* registers = machine->gregs;
  _libc_fpstate* fpu = machine->fpregs;
  if (fpu != nullptr) {
    if (mapping.clears_floating_point_state) {
      fpu->swd &= static_cast<unsigned short>(~0x80FFu);  // flags, stack fault, summary, busy
      fpu->mxcsr &= ~0x3Fu;
    }
    fpu->swd &= static_cast<unsigned short>(~0x3800u);  // the register stack's top
    fpu->ftw = 0;
  }
  // The return location sits where a call from the faulting operation would leave it.
  auto top = reinterpret_cast<std::uintptr_t>(stack_top);
  top &= ~static_cast<std::uintptr_t>(15);
  top -= sizeof(std::uintptr_t);
  std::memcpy(reinterpret_cast<void*>(top), &location, sizeof location);
  registers[REG_RSP] = static_cast<greg_t>(top);
  registers[REG_RDI] = static_cast<greg_t>(mapping.number);
  registers[REG_RSI] = static_cast<greg_t>(location);
  registers[REG_RDX] = registers[REG_RBP];  // the interrupted routine's frame
  registers[REG_RIP] = reinterpret_cast<greg_t>(routine);
}

}  // namespace platform::posix
