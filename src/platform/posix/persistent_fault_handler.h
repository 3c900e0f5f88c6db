// For many runs of the whole program inside one process (the dialogue fuzzer): the fault
// handler is installed by the first InstallFaultHandler() and stays installed until
// KeepFaultHandlerInstalled(false), which saves the handler's signal system calls in every
// run; every fault is handled as in a process of its own.
#pragma once

namespace platform::posix {

void KeepFaultHandlerInstalled(bool keep);

}  // namespace platform::posix
