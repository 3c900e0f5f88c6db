// Start-up: the two options, which end the process at once; then the standard handles, the
// fault handler, the floating-point settings, the report stream and the console binding, in
// that order; then the dialogue, which ends the process itself.
#include "arith/floating_point_settings.h"
#include "command_line/command_line.h"
#include "dialogue/dialogue.h"
#include "failure/console_result.h"
#include "failure/report.h"
#include "platform/console_binding.h"
#include "platform/fault_handler.h"
#include "platform/main_routine.h"
#include "platform/process_services.h"

int main(int argc, char** argv) {
  command_line::HandleCommandLine(argc, argv);
  platform::PrepareStandardHandles();
  platform::InstallFaultHandler();
  arith::LoadFloatingPointSettings();
  PendingConsoleResult = 0;
  failure::OpenReportStream();
  platform::BindStandardConsole();
  RunMainRoutine(Dialogue);
  return 0;  // not reached: the dialogue ends the process
}
