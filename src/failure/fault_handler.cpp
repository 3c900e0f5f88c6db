/*
 * Turns a processor fault into what looks like an ordinary call of RaiseRunTimeError. The handler
 * picks a FaultKind from the signal and the saved registers, and MapFault gives its error number.
 * It then edits the saved context, so that returning from the signal resumes in RaiseDivertedFault
 * on a separate stack, with the interrupted routine's frame passed along for the trace. This works
 * only between InstallFaultHandler and RemoveFaultHandler.
 */
#include "failure/fault_handler.h"

#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstring>

#include "failure/runtime_error.h"

namespace failure {
namespace {

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGILL, SIGBUS};

// The handler runs here, so that a stack overflow can still be reported.
alignas(16) unsigned char alternate_stack[64 * 1024];
// The diverted thread raises the error here: the faulting stack may have no room left.
alignas(16) unsigned char diversion_stack[64 * 1024];

// x87 status word and MXCSR flags.
constexpr unsigned kInvalid = 0x01, kDenormal = 0x02, kZeroDivide = 0x04, kOverflow = 0x08,
                   kUnderflow = 0x10, kInexact = 0x20, kStackFault = 0x40;
// Processor exception vectors as found in REG_TRAPNO; they tell which unit's status register
// describes a SIGFPE.
constexpr long kTrapX87 = 16, kTrapSimd = 19;

// Several flags can be set at once and the first match decides, so the order matters: 0x28,
// overflow with inexact, gives kFloatOverflow. The stack fault counts only together with the
// invalid flag.
FaultKind KindOfFloatingPointFlags(unsigned flags, bool stack_fault) {
  if (flags & kInvalid) return stack_fault ? FaultKind::kFloatStackCheck : FaultKind::kFloatInvalidOperation;
  if (flags & kZeroDivide) return FaultKind::kFloatDivideByZero;
  if (flags & kOverflow) return FaultKind::kFloatOverflow;
  if (flags & kUnderflow) return FaultKind::kFloatUnderflow;
  if (flags & kDenormal) return FaultKind::kFloatDenormalOperand;
  if (flags & kInexact) return FaultKind::kFloatInexactResult;
  return FaultKind::kOtherError;
}

// Used when neither floating-point unit is named as the source, as for an integer division by
// zero.
FaultKind KindOfArithmeticCode(int code) {
  switch (code) {
    case FPE_INTDIV: return FaultKind::kIntegerDivideByZero;
    case FPE_INTOVF: return FaultKind::kIntegerOverflow;
    case FPE_FLTDIV: return FaultKind::kFloatDivideByZero;
    case FPE_FLTOVF: return FaultKind::kFloatOverflow;
    case FPE_FLTUND: return FaultKind::kFloatUnderflow;
    case FPE_FLTRES: return FaultKind::kFloatInexactResult;
    case FPE_FLTINV: return FaultKind::kFloatInvalidOperation;
    case FPE_FLTSUB: return FaultKind::kArrayBoundsExceeded;
    default: return FaultKind::kOtherError;
  }
}

// A fault address close to the stack pointer is the stack running out.
bool LooksLikeStackOverflow(std::uintptr_t address, std::uintptr_t stack_pointer) {
  // The margin is added on both sides, so a small address cannot wrap below zero. With the stack
  // pointer at 0x70000000, address 0x6FFF8000 (32 KiB lower) counts as overflow, while address 0
  // stays an access violation.
  constexpr std::uintptr_t kNear = 64 * 1024;
  return address + kNear >= stack_pointer && address <= stack_pointer + kNear;
}

// Entered through a changed instruction pointer, not a call. The arguments arrive in RDI, RSI and
// RDX as the System V convention expects, so their order must match the register assignments in
// HandleProcessorFault.
extern "C" [[noreturn]] void RaiseDivertedFault(std::uint64_t number, std::uint64_t location,
                                                void* frame) {
  RaiseRunTimeError(static_cast<std::uint16_t>(number), location, frame);
}

void HandleProcessorFault(int signal_number, siginfo_t* info, void* raw_context) {
  auto* context = static_cast<ucontext_t*>(raw_context);
  greg_t* registers = context->uc_mcontext.gregs;
  _libc_fpstate* fpu = context->uc_mcontext.fpregs;
  std::uintptr_t location = static_cast<std::uintptr_t>(registers[REG_RIP]);
  FaultKind kind = FaultKind::kOtherError;

  switch (signal_number) {
    case SIGFPE:
      if (registers[REG_TRAPNO] == kTrapX87 && fpu != nullptr) {
        // The x87 reports a fault at its next instruction; the faulting one is the
        // processor's last floating-point instruction pointer.
        const unsigned flags = fpu->swd & ~fpu->cwd & 0x3F;
        // A flag masked in the control word did not trap and is left out: status 0x24 with inexact
        // masked leaves 0x04, a division by zero. The stack fault bit has no mask and is read
        // separately.
        kind = KindOfFloatingPointFlags(flags, (fpu->swd & kStackFault) != 0);
        location = static_cast<std::uintptr_t>(fpu->rip);
      } else if (registers[REG_TRAPNO] == kTrapSimd && fpu != nullptr) {
        // MXCSR holds its mask bits seven places above its flags. For 0x1928 the shift gives 0x32,
        // which removes inexact from 0x28 and leaves 0x08, an overflow.
        const unsigned flags = fpu->mxcsr & ~(fpu->mxcsr >> 7) & 0x3F;
        kind = KindOfFloatingPointFlags(flags, false);
      } else {
        kind = KindOfArithmeticCode(info->si_code);
      }
      break;
    case SIGSEGV:
      kind = LooksLikeStackOverflow(reinterpret_cast<std::uintptr_t>(info->si_addr),
                                    static_cast<std::uintptr_t>(registers[REG_RSP]))
                 ? FaultKind::kStackOverflow
                 : FaultKind::kAccessViolation;
      break;
    case SIGILL:
      kind = (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG)
                 ? FaultKind::kPrivilegedInstruction
                 : FaultKind::kIllegalInstruction;
      break;
    case SIGBUS:
      kind = FaultKind::kAccessViolation;
      break;
    default:
      break;
  }

  const FaultMapping mapping = MapFault(kind);
  if (fpu != nullptr) {
    // The saved copy is changed because the return from the signal reloads it. An unmasked x87
    // flag left there would trap again at a later floating-point instruction.
    if (mapping.clears_floating_point_state) {
      fpu->swd &= static_cast<unsigned short>(~0x80FFu);  // flags, stack fault, summary, busy
      fpu->mxcsr &= ~0x3Fu;
    }
    // The diverted code starts with an empty x87 register stack, as every call does.
    fpu->swd &= static_cast<unsigned short>(~0x3800u);
    // In this saved layout a tag bit of 0 means an empty register; the bits cleared just above are
    // the top-of-stack field.
    fpu->ftw = 0;
  }

  // Divert: resume in RaiseDivertedFault(number, location, frame) on the diversion stack,
  // as if called from the faulting operation.
  auto stack_top = reinterpret_cast<std::uintptr_t>(diversion_stack + sizeof diversion_stack);
  // On entry a function expects RSP to be 8 below a multiple of 16, as after a call has pushed its
  // return address. The slot made here holds the fault location in that address's place.
  stack_top &= ~static_cast<std::uintptr_t>(15);
  stack_top -= sizeof(std::uintptr_t);
  std::memcpy(reinterpret_cast<void*>(stack_top), &location, sizeof location);
  registers[REG_RSP] = static_cast<greg_t>(stack_top);
  registers[REG_RDI] = mapping.number;
  registers[REG_RSI] = static_cast<greg_t>(location);
  registers[REG_RDX] = registers[REG_RBP];  // the interrupted routine's frame
  // Takes effect when the handler returns. The return also restores the signal mask, so a further
  // fault during the report can be caught again.
  registers[REG_RIP] = reinterpret_cast<greg_t>(&RaiseDivertedFault);
}

}  // namespace

// Different kinds can share a number: integer and floating-point division by zero both give 200.
FaultMapping MapFault(FaultKind kind) {
  switch (kind) {
    case FaultKind::kAccessViolation: return {216, true};
    case FaultKind::kIllegalInstruction: return {216, true};
    case FaultKind::kArrayBoundsExceeded: return {201, false};
    case FaultKind::kFloatDenormalOperand: return {206, true};
    case FaultKind::kFloatDivideByZero: return {200, true};
    case FaultKind::kFloatInexactResult: return {207, true};
    case FaultKind::kFloatInvalidOperation: return {207, true};
    case FaultKind::kFloatOverflow: return {205, true};
    case FaultKind::kFloatStackCheck: return {207, true};
    case FaultKind::kFloatUnderflow: return {206, true};
    case FaultKind::kIntegerDivideByZero: return {200, true};
    case FaultKind::kIntegerOverflow: return {215, false};
    case FaultKind::kPrivilegedInstruction: return {218, false};
    case FaultKind::kStackOverflow: return {202, false};
    case FaultKind::kControlCExit: return {217, true};
    case FaultKind::kOtherError: return {217, true};
    case FaultKind::kOther: return {255, true};
  }
  // Reached only by a value outside the enumeration.
  return {255, true};
}

void InstallFaultHandler() {
  stack_t alternate{};
  alternate.ss_sp = alternate_stack;
  alternate.ss_size = sizeof alternate_stack;
  // Without this stack, the kernel could not start the handler after a stack overflow and would
  // end the process. The setting holds for the calling thread only.
  sigaltstack(&alternate, nullptr);

  struct sigaction action{};
  action.sa_sigaction = HandleProcessorFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kFaultSignals) sigaction(signal_number, &action, nullptr);
}

// From here on a fault ends the process by the signal's default action. The alternate stack stays
// registered.
void RemoveFaultHandler() {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kFaultSignals) sigaction(signal_number, &action, nullptr);
}

}  // namespace failure
