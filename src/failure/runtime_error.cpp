#include "failure/runtime_error.h"

#include "failure/console_result.h"
#include "failure/exit_steps.h"
#include "platform/process_services.h"

namespace failure {
namespace {

FailureRecord record;

void EndWithExit(int exit_code) {
  platform::EndProcess(exit_code);
}
ProcessEnd process_end = EndWithExit;

// The exit steps, then the process end, which does not return; the callers end the process
// themselves only should it return. Under the address sanitizer every call of a function
// that does not return is preceded by a clearing of the stack's shadow (with a system
// call), and the fuzzers' in-process runs, whose process end jumps back to the caller of
// the run, end through here tens of thousands of times a second: this way no such call
// is on their path.
void EndTheRun() {
  RunExitSteps();
  process_end(record.ProcessExitCode);
}

}  // namespace

const FailureRecord& Failure() {
  return record;
}

void SetProcessEnd(ProcessEnd end) {
  process_end = end != nullptr ? end : EndWithExit;
}

void ResetFailureState() {
  record = FailureRecord{};
  PendingConsoleResult = 0;
  ResetExitSteps();
}

void RaiseRunTimeError(std::uint16_t number, std::uintptr_t location, std::uintptr_t frame) {
  // Once the exit steps have begun, the first error stands: they only go on.
  if (!ExitStepsBegun()) {
    record.ErrorNumber = number;
    record.ErrorLocation = location;
    record.ErrorFrame = frame;
    record.ProcessExitCode = number & 0xFF;
  }
  EndTheRun();
  platform::EndProcess(record.ProcessExitCode);
}

void ExitProgram() {
  EndTheRun();
  platform::EndProcess(record.ProcessExitCode);
}

}  // namespace failure
