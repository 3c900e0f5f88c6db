#include "failure/checks.h"

#include "failure/console_result.h"
#include "failure/runtime_error.h"
#include "platform/call_chain.h"

__attribute__((noinline)) void CheckConsoleResult() {
  if (PendingConsoleResult == 0) return;
  // The site first: no value lives across the call, so the quick return needs no frame.
  const platform::CallSite site = platform::CallerSite(0);
  const std::uint16_t number = PendingConsoleResult;
  PendingConsoleResult = 0;  // the report's own writes must not be suppressed
  failure::RaiseRunTimeError(number, site.location, site.frame);
}

__attribute__((noinline)) void FailRangeCheck() {
  const platform::CallSite site = platform::CallerSite(0);
  failure::RaiseRunTimeError(201, site.location, site.frame);
}
