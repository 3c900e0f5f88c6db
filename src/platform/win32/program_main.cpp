// Start-up of the Windows console program: the fault handler, the floating-point
// settings, the report stream and the console binding, in that order; then the dialogue,
// which ends the process itself.
#include <windows.h>

#include "dialogue/dialogue.h"
#include "failure/console_result.h"
#include "failure/fault_handler.h"
#include "failure/floating_point.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "failure/startup.h"
#include "platform/win32/standard_console.h"

namespace {

void EndProcess(int exit_code) { ExitProcess(static_cast<UINT>(exit_code)); }

}  // namespace

int main() {
  failure::InstallFaultHandler();
  failure::LoadFloatingPointSettings();
  PendingConsoleResult = 0;
  failure::SetProcessEnd(EndProcess);
  failure::OpenReportStream();
  console::BindStandardConsole();
  RunMainRoutine(Dialogue);
  return 0;  // not reached: the dialogue ends the process
}
