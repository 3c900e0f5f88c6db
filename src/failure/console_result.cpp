#include "failure/console_result.h"

#include "failure/runtime_error.h"

std::uint16_t PendingConsoleResult = 0;

// The calling routine's frame: the link saved at the base of this routine's own frame.
#define CALLER_FRAME() (*static_cast<void**>(__builtin_frame_address(0)))

// Both checks locate the error at the return point of their own call, in the caller's frame:
// the check routines themselves never appear in a report.

__attribute__((noinline)) void CheckConsoleResult() {
  if (PendingConsoleResult == 0) return;
  const std::uint16_t number = PendingConsoleResult;
  PendingConsoleResult = 0;  // the report's own writes must not be suppressed
  failure::RaiseRunTimeError(number, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                             CALLER_FRAME());
}

__attribute__((noinline)) void FailRangeCheck() {
  failure::RaiseRunTimeError(201, reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)),
                             CALLER_FRAME());
}
