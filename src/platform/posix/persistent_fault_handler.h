// For many runs of the whole program inside one process (the dialogue fuzzer): the fault
// handler is installed by the first InstallFaultHandler() and stays installed, and
// RemoveFaultHandler() leaves it in place, until KeepFaultHandlerInstalled(false). Saves
// the handler's signal system calls in every run; faults are handled exactly as before.
#pragma once

namespace platform {

void KeepFaultHandlerInstalled(bool keep);

}  // namespace platform
