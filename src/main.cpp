// Start-up: the fault handler, the floating-point settings, the report stream and the
// console binding, in that order; then the dialogue, which ends the process itself.
#include <fcntl.h>
#include <signal.h>

#include "platform/posix/standard_console.h"
#include "dialogue/dialogue.h"
#include "failure/console_result.h"
#include "failure/fault_handler.h"
#include "failure/floating_point.h"
#include "failure/report.h"
#include "failure/startup.h"

namespace {

// A standard handle that was closed at start gets /dev/null, so that no file the run
// opens can take its number and receive the dialogue's output.
void KeepStandardHandlesTaken() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

}  // namespace

int main() {
  KeepStandardHandlesTaken();
  failure::InstallFaultHandler();
  failure::LoadFloatingPointSettings();
  PendingConsoleResult = 0;
  // A reader that has gone away makes writes fail quietly instead of killing the process.
  signal(SIGPIPE, SIG_IGN);
  failure::OpenReportStream();
  console::BindStandardConsole();
  RunMainRoutine(Dialogue);
  return 0;  // not reached: the dialogue ends the process
}
