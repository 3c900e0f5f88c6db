#include "platform/fault_handler.h"
#include "platform/posix/persistent_fault_handler.h"

#include <signal.h>

#include <cstdint>

#include "failure/fault_kinds.h"
#include "failure/runtime_error.h"
#include "platform/posix/cold_data.h"
#include "platform/posix/fault_context.h"
#include "platform/posix/signals.h"

namespace platform {
namespace {

using failure::FaultKind;

// The handler runs here, so that a stack overflow can still be reported.
NEWTON_COLD_DATA alignas(16) unsigned char alternate_stack[64 * 1024];
// The diverted thread raises the error here: the faulting stack may have no room left.
NEWTON_COLD_DATA alignas(16) unsigned char diversion_stack[64 * 1024];

FaultKind KindOfArithmeticCode(int code) {
  switch (code) {
    case FPE_INTDIV:
      return FaultKind::kIntegerDivideByZero;
    case FPE_INTOVF:
      return FaultKind::kIntegerOverflow;
    case FPE_FLTDIV:
      return FaultKind::kFloatDivideByZero;
    case FPE_FLTOVF:
      return FaultKind::kFloatOverflow;
    case FPE_FLTUND:
      return FaultKind::kFloatUnderflow;
    case FPE_FLTRES:
      return FaultKind::kFloatInexactResult;
    case FPE_FLTINV:
      return FaultKind::kFloatInvalidOperation;
    case FPE_FLTSUB:
      return FaultKind::kArrayBoundsExceeded;
    default:
      return FaultKind::kOtherError;
  }
}

// A fault address close to the stack pointer is the stack running out.
bool LooksLikeStackOverflow(std::uintptr_t address, std::uintptr_t stack_pointer) {
  constexpr std::uintptr_t kNear = 64 * 1024;
  return address + kNear >= stack_pointer && address <= stack_pointer + kNear;
}

FaultKind KindOfFault(int signal_number, const siginfo_t& info,
                      const posix::InterruptedState& state) {
  switch (signal_number) {
    case SIGFPE:
      return state.has_floating_point_kind ? state.floating_point_kind
                                           : KindOfArithmeticCode(info.si_code);
    case SIGSEGV:
      return LooksLikeStackOverflow(reinterpret_cast<std::uintptr_t>(info.si_addr),
                                    state.stack_pointer)
                 ? FaultKind::kStackOverflow
                 : FaultKind::kAccessViolation;
    case SIGILL:
      return (info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG)
                 ? FaultKind::kPrivilegedInstruction
                 : FaultKind::kIllegalInstruction;
    case SIGBUS:
      return FaultKind::kAccessViolation;
    default:
      return FaultKind::kOtherError;
  }
}

extern "C" [[noreturn]] void RaiseDivertedFault(std::uintptr_t number, std::uintptr_t location,
                                                std::uintptr_t frame) {
  failure::RaiseRunTimeError(static_cast<std::uint16_t>(number), location, frame);
}

// Removal is a mark the handler reads, not four system calls: the process ends right after
// the exit step that removes it. A fault that finds the mark puts the default action back
// and raises the signal again, which is taken, with that default effect, as the handler
// returns: the same end as without a handler.
volatile sig_atomic_t removed = 0;

void HandleProcessorFault(int signal_number, siginfo_t* info, void* context) {
  if (removed) {
    posix::DefaultFaultSignal(signal_number);
    raise(signal_number);
    return;
  }
  const posix::InterruptedState state = posix::ReadInterruptedState(signal_number, context);
  const failure::FaultMapping mapping = failure::MapFault(KindOfFault(signal_number, *info, state));
  posix::DivertInterruptedThread(context, mapping, state.location,
                                 diversion_stack + sizeof diversion_stack, RaiseDivertedFault);
}

// While kept, the handler is installed once and removal leaves it working.
bool kept = false;
bool installed = false;

}  // namespace

void InstallFaultHandler() {
  removed = 0;
  if (kept && installed) return;
  posix::HandleFaultSignals(HandleProcessorFault, alternate_stack, sizeof alternate_stack);
  installed = true;
}

void RemoveFaultHandler() {
  if (!kept) removed = 1;
}

// Either way the next installation installs: whoever keeps or stops keeping may have put
// other handlers in place since.
void posix::KeepFaultHandlerInstalled(bool keep) {
  kept = keep;
  installed = false;
}

}  // namespace platform
