#include "failure/runtime_error.h"

#include "console/console_layer.h"
#include "platform/posix/standard_console.h"
#include "failure/console_result.h"
#include "failure/report.h"
#include "platform/fault_handler.h"
#include "platform/process_services.h"

namespace failure {
namespace {

FailureRecord record;

void EndWithExit(int exit_code) { platform::EndProcess(exit_code); }
ProcessEnd process_end = EndWithExit;

[[noreturn]] void RunExitSteps() {
  // Step 1: the report, where an error was raised, after everything placed before it.
  console::DeliverHeldOutput();
  if (record.ErrorLocation != 0)
    WriteReport(record.ErrorNumber, record.ErrorLocation, record.ErrorFrame);
  // Step 2: console output still waiting in the layer's buffer shows after the report.
  if (PendingConsoleResult == 0) {
    console::FlushToScreen();
    console::DeliverHeldOutput();
  }
  // Step 3: the report stream (the error streams carry nothing in this program).
  FlushReportStream();
  // The terminal gets back the state it had before the run.
  console::ReleaseStandardConsole();
  platform::RemoveFaultHandler();
  process_end(record.ProcessExitCode);
  platform::EndProcess(record.ProcessExitCode);
}

}  // namespace

const FailureRecord& Failure() { return record; }

void SetProcessEnd(ProcessEnd end) { process_end = end != nullptr ? end : EndWithExit; }

void ResetFailureState() {
  record = FailureRecord{};
  PendingConsoleResult = 0;
}

void RaiseRunTimeError(std::uint16_t number, std::uintptr_t location, void* frame) {
  record.ErrorNumber = number;
  record.ErrorLocation = location;
  record.ErrorFrame = frame;
  record.ProcessExitCode = number & 0xFF;
  RunExitSteps();
}

void ExitProgram() { RunExitSteps(); }

}  // namespace failure
