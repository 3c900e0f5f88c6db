// Engine traps as processor faults. A trap unwinds the whole module, so the host catches
// it: it names the trap's kind, writes the trap's stack trace into the captured stack, sets
// the stack pointer back to the top of the stack and calls newton_processor_fault, which
// raises the run-time error in ordinary context. The module itself only tells the host
// whether traps are to be caught.
#include "platform/fault_handler.h"

#include "failure/fault_kinds.h"
#include "failure/runtime_error.h"
#include "platform/web/captured_stack.h"
#include "platform/web/host_calls.h"
#include "platform/web/trap_kinds.h"

namespace platform {

void InstallFaultHandler() {
  web::host::CatchTraps(1);
}

void RemoveFaultHandler() {
  web::host::CatchTraps(0);
}

}  // namespace platform

// Where the host writes a trap's stack trace.
extern "C" __attribute__((export_name("newton_captured_stack"))) platform::web::CapturedStack*
NewtonCapturedStack() {
  return &platform::web::LastCapture();
}

// offsets[0] is the faulting instruction, offsets[1] the interrupted routine's return
// location: its frame is the interrupted routine's.
extern "C" __attribute__((export_name("newton_processor_fault"))) void NewtonProcessorFault(
    std::uint32_t trap) {
  const failure::FaultMapping mapping = failure::MapFault(platform::web::FaultKindOfTrap(trap));
  const platform::web::CapturedStack& stack = platform::web::LastCapture();
  const std::uintptr_t location = stack.count > 0 ? stack.offsets[0] : 0;
  // The frame reference of offsets[1] (call_chain.cpp).
  failure::RaiseRunTimeError(mapping.number, location, stack.count > 1 ? 2 : 0);
}
