// Processor faults as run-time errors: the mapping of every fault kind, and real faults
// raised under the program's fault handler and floating-point settings, each ending with
// its report and exit code.
#include "failure/fault_kinds.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arith/arithmetic_fault.h"
#include "arith/floating_point_settings.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"

namespace {

using failure::FaultKind;

TEST(FaultMapping, EveryKindHasItsNumberAndClearFlag) {
  struct Row {
    FaultKind kind;
    std::uint16_t number;
    bool clears;
  };
  const Row rows[] = {
      {FaultKind::kAccessViolation, 216, true},
      {FaultKind::kIllegalInstruction, 216, true},
      {FaultKind::kArrayBoundsExceeded, 201, false},
      {FaultKind::kFloatDenormalOperand, 206, true},
      {FaultKind::kFloatDivideByZero, 200, true},
      {FaultKind::kFloatInexactResult, 207, true},
      {FaultKind::kFloatInvalidOperation, 207, true},
      {FaultKind::kFloatOverflow, 205, true},
      {FaultKind::kFloatStackCheck, 207, true},
      {FaultKind::kFloatUnderflow, 206, true},
      {FaultKind::kIntegerDivideByZero, 200, true},
      {FaultKind::kIntegerOverflow, 215, false},
      {FaultKind::kPrivilegedInstruction, 218, false},
      {FaultKind::kStackOverflow, 202, false},
      {FaultKind::kControlCExit, 217, true},
      {FaultKind::kOtherError, 217, true},
      {FaultKind::kOther, 255, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    const failure::FaultMapping mapping = failure::MapFault(row.kind);
    EXPECT_EQ(mapping.number, row.number);
    EXPECT_EQ(mapping.clears_floating_point_state, row.clears);
  }
}

// The software arithmetic's flags become the numbers the x87's own faults map to; of
// several flags the most severe counts, as on the x87.
TEST(FaultMapping, ArithmeticFlagsTakeTheNumbersOfTheX87Faults) {
  struct Row {
    arith::ExceptionFlags flags;
    FaultKind kind;
    std::uint16_t number;
  };
  const Row rows[] = {
      {arith::kFlagInvalid, FaultKind::kFloatInvalidOperation, 207},
      {arith::kFlagZeroDivide, FaultKind::kFloatDivideByZero, 200},
      {arith::kFlagOverflow, FaultKind::kFloatOverflow, 205},
      {arith::kFlagInvalid | arith::kFlagOverflow, FaultKind::kFloatInvalidOperation, 207},
      {arith::kFlagZeroDivide | arith::kFlagOverflow, FaultKind::kFloatDivideByZero, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    EXPECT_EQ(failure::KindOfArithmeticFlags(row.flags), row.kind);
    EXPECT_EQ(failure::MapFault(failure::KindOfArithmeticFlags(row.flags)).number, row.number);
  }
}

// The faults themselves. The operands come through volatile objects, so that nothing is
// computed while compiling; the integer division and the memory read are written as
// instructions, so that the sanitizers do not stop them first.
volatile int depth_limit = 1 << 30;

#if defined(__x86_64__)
volatile long double x87_zero = 0.0L, x87_one = 1.0L, x87_huge = 1e4000L;
volatile long double x87_result;
volatile double sse_zero = 0.0, sse_one = 1.0;
volatile double sse_result;

void DivideByZeroOnTheX87() {
  x87_result = x87_one / x87_zero;
}
void InvalidOperationOnTheX87() {
  x87_result = x87_zero / x87_zero;
}
void OverflowOnTheX87() {
  x87_result = x87_huge * x87_huge;
}
void DivideByZeroOnTheSse() {
  sse_result = sse_one / sse_zero;
}

void DivideAnIntegerByZero() {
  int quotient = 1, divisor = 0;
  asm volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(divisor) : "edx");
}

void ReadUnmappedMemory() {
  std::uintptr_t value = 16;
  asm volatile("movq (%0), %0" : "+r"(value) : : "memory");
}
#elif defined(__aarch64__)
// The software 80-bit arithmetic raises its own errors there, and an integer division by
// zero does not fault: the processor faults are those of memory and instructions.
void ReadUnmappedMemory() {
  std::uintptr_t value = 16;
  asm volatile("ldr %0, [%0]" : "+r"(value) : : "memory");
}
void ExecuteAnUndefinedInstruction() {
  asm volatile("udf #0");
}
#endif

int Recurse(int depth) {
  volatile char frame_filler[512];
  frame_filler[0] = static_cast<char>(depth);
  if (depth == depth_limit) return 0;
  return Recurse(depth + 1) + frame_filler[0];
}
void OverflowTheStack() {
  Recurse(0);
}

// In the child: the report goes where the death test looks; then the program's start-up
// as far as faults are concerned, and the fault.
[[noreturn]] void RaiseUnderTheProgramSettings(void (*fault)()) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  platform::InstallFaultHandler();
  arith::LoadFloatingPointSettings();
  failure::OpenReportStream();
  fault();
  failure::ExitProgram();
}

TEST(FaultMappingDeathTest, RealFaultsEndWithTheirReportAndExitCode) {
  struct Case {
    const char* name;
    void (*fault)();
    int number;
  };
  const Case cases[] = {
#if defined(__x86_64__)
    {"x87 division by zero", DivideByZeroOnTheX87, 200},
    {"SSE division by zero", DivideByZeroOnTheSse, 200},
    {"integer division by zero", DivideAnIntegerByZero, 200},
    {"x87 invalid operation", InvalidOperationOnTheX87, 207},
    {"x87 overflow", OverflowOnTheX87, 205},
#elif defined(__aarch64__)
    {"illegal instruction", ExecuteAnUndefinedInstruction, 216},
#endif
    {"access violation", ReadUnmappedMemory, 216},
    {"stack overflow", OverflowTheStack, 202},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        RaiseUnderTheProgramSettings(c.fault), testing::ExitedWithCode(c.number),
        "Runtime error " + std::to_string(c.number) + " at \\$[0-9A-F]{8}\r\n  \\$[0-9A-F]{8}\r\n");
  }
}

// In the child: the same start-up, then the exit step that removes the handler, then the
// fault; nothing of the program may handle it any more.
[[noreturn]] void FaultAfterRemoval(void (*fault)()) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  platform::InstallFaultHandler();
  arith::LoadFloatingPointSettings();
  failure::OpenReportStream();
  platform::RemoveFaultHandler();
  fault();
  _exit(0);
}

void SendSegmentationSignal() {
  raise(SIGSEGV);
}

TEST(FaultMappingDeathTest, AfterRemovalAFaultHasItsDefaultEffect) {
  struct Case {
    const char* name;
    void (*fault)();
    int signal_number;
  };
  const Case cases[] = {
#if defined(__x86_64__)
    {"x87 division by zero", DivideByZeroOnTheX87, SIGFPE},
    {"integer division by zero", DivideAnIntegerByZero, SIGFPE},
#endif
    {"access violation", ReadUnmappedMemory, SIGSEGV},
    {"stack overflow", OverflowTheStack, SIGSEGV},
    {"signal sent, not a fault", SendSegmentationSignal, SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Killed by the signal itself, with no report (under qemu, only qemu's own line).
    EXPECT_EXIT(FaultAfterRemoval(c.fault), testing::KilledBySignal(c.signal_number),
                "^(qemu: [^\n]*\n)?$");
  }
}

}  // namespace
