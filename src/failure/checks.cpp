#include "failure/checks.h"

#include "failure/console_result.h"
#include "failure/runtime_error.h"
#include "platform/call_chain.h"

__attribute__((noinline)) void CheckConsoleResult() {
  if (PendingConsoleResult == 0) return;
  const std::uint16_t number = PendingConsoleResult;
  PendingConsoleResult = 0;  // the report's own writes must not be suppressed
  const platform::CallSite site = platform::CallerSite(0);
  failure::RaiseRunTimeError(number, site.location, site.frame);
}

__attribute__((noinline)) void FailRangeCheck() {
  const platform::CallSite site = platform::CallerSite(0);
  failure::RaiseRunTimeError(201, site.location, site.frame);
}
