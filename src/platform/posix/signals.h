// Every signal the program handles is installed here and nowhere else.
//
// - SIGPIPE and SIGXFSZ are ignored: a write to a reader that has gone away, or past the
//   file size limit, fails as a write, and the run keeps its own exit code.
// - Every signal whose default effect ends the process (INT, TERM, HUP, QUIT, USR1, USR2,
//   ALRM, VTALRM, PROF, XCPU, ABRT, TRAP, SYS, PWR, STKFLT, IO and the real-time signals)
//   first gives the terminal back, then takes its default effect.
// - A stop from outside (TSTP, TTIN, TTOU) gives the terminal back, stops, and takes the
//   terminal again when continued; CONT takes it again after any stop, SIGSTOP included.
// - The processor faults (FPE, SEGV, ILL, BUS) go to the fault handler, on an alternate
//   stack so that a stack overflow is still handled; they are never held off.
// Signals that were ignored when the program started stay ignored (faults excepted).
#pragma once

#include <signal.h>

#include <cstddef>

#include "platform/posix/kernel_calls.h"

namespace platform::posix {

// What the handlers do to the terminal; both must be async-signal-safe.
struct TerminalSignalHooks {
  void (*give_back)();   // the terminal as found: modes reset, settings put back
  void (*take_again)();  // the run's settings and modes once more, when in the foreground
};

void IgnoreWriteSignals();

// The fault handler for FPE, SEGV, ILL and BUS, run on [stack, stack + size); and the
// default effect again for one of them.
void HandleFaultSignals(void (*handler)(int, siginfo_t*, void*), void* stack, std::size_t size);
void DefaultFaultSignal(int signal_number);

// Installs the terminating, stop and continue handlers once; later calls change nothing.
void InstallTerminalSignals(const TerminalSignalHooks& hooks);

// Holds off every signal handled here for the lifetime of the object.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  kernel::SignalMask previous_ = 0;
};

}  // namespace platform::posix
