/*
 * Installs the process's signal actions through direct kernel calls and lends the terminal back
 * around signals that end or stop the run. Terminating and stop handlers call the shared hooks,
 * put the default action back and raise the signal again, so that the parent sees the true cause.
 * One list of handled signals drives both installation and HeldSignals, which keeps the two in
 * step.
 */
#include "platform/posix/signals.h"

#include <errno.h>

#include "platform/posix/kernel_calls.h"

namespace platform::posix {
namespace {

constexpr int kTerminatingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF,   SIGXCPU, SIGABRT, SIGTRAP, SIGSYS,  SIGPWR,  SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGILL, SIGBUS};

TerminalSignalHooks hooks{};
bool installed = false;

// Every other handled signal waits while one handler runs; faults never wait.
constexpr kernel::SignalMask kHandlerMask = [] {
  kernel::SignalMask mask = ~kernel::SignalMask{0};
  // Signal s is bit s - 1: SIGSEGV, 11, clears bit 10.
  for (const int s : kFaultSignals) mask &= ~kernel::MaskOf(s);
  return mask;
}();

void SetAction(int signal_number, void (*handler)(int)) {
  kernel::SignalAction action;
  action.handler = reinterpret_cast<void*>(handler);
  action.mask = kHandlerMask;
  kernel::SetSignalAction(signal_number, &action, nullptr);
}

// A null action only asks for the current one. It must be asked before a handler of our own goes
// in, since that replaces the answer.
bool IgnoredAtStart(int signal_number) {
  kernel::SignalAction found;
  return kernel::SetSignalAction(signal_number, nullptr, &found) == 0 &&
         found.handler == reinterpret_cast<void*>(SIG_IGN);
}

void OnTerminatingSignal(int signal_number) {
  const int saved_errno = errno;
  // Comes first, as nothing here runs once the default effect is taken.
  hooks.give_back();
  // The default effect follows as soon as this handler returns and unblocks the signal.
  SetAction(signal_number, SIG_DFL);
  raise(signal_number);
  errno = saved_errno;
}

void OnStopSignal(int signal_number) {
  const int saved_errno = errno;
  hooks.give_back();
  SetAction(signal_number, SIG_DFL);
  // The signal is blocked while its handler runs, so this only leaves it pending; the unblocking
  // below delivers it.
  raise(signal_number);
  const kernel::SignalMask stop = kernel::MaskOf(signal_number);
  kernel::SetSignalMask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
  // The handler goes back before the terminal is taken again, or a later stop would leave the
  // run's modes on the terminal. SIGCONT is held off by the handler mask, so OnContinue may follow
  // and call take_again a second time.
  SetAction(signal_number, OnStopSignal);
  hooks.take_again();
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  hooks.take_again();
  errno = saved_errno;
}

// Calls f for every signal handled here with a handler of its own.
template <typename F>
void ForEachHandledSignal(F f) {
  for (const int s : kTerminatingSignals) f(s, OnTerminatingSignal);
  // SIGRTMIN and SIGRTMAX are run-time values in the C library, so these signals cannot join the
  // constant tables.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s, OnTerminatingSignal);
  for (const int s : kStopSignals) f(s, OnStopSignal);
  f(SIGCONT, OnContinue);
}

}  // namespace

void HandleFaultSignals(void (*handler)(int, siginfo_t*, void*), void* stack, std::size_t size) {
  // The stack is set before the actions that name it with SA_ONSTACK. It applies to the calling
  // thread alone.
  kernel::SetAlternateStack(stack, size);
  kernel::SignalAction action;
  action.handler = reinterpret_cast<void*>(handler);
  action.flags = SA_SIGINFO | SA_ONSTACK;
  for (const int s : kFaultSignals) kernel::SetSignalAction(s, &action, nullptr);
}

void DefaultFaultSignal(int signal_number) {
  kernel::SignalAction action;
  action.handler = reinterpret_cast<void*>(SIG_DFL);
  kernel::SetSignalAction(signal_number, &action, nullptr);
}

void IgnoreWriteSignals() {
  kernel::SignalAction ignore;
  ignore.handler = reinterpret_cast<void*>(SIG_IGN);
  kernel::SetSignalAction(SIGPIPE, &ignore, nullptr);
  kernel::SetSignalAction(SIGXFSZ, &ignore, nullptr);
}

void InstallTerminalSignals(const TerminalSignalHooks& terminal_hooks) {
  if (installed) return;
  installed = true;
  // Set before the first handler goes in, because a signal may arrive right after that and call
  // through the hooks.
  hooks = terminal_hooks;
  ForEachHandledSignal([](int s, void (*handler)(int)) {
    if (!IgnoredAtStart(s)) SetAction(s, handler);
  });
}

HeldSignals::HeldSignals() {
  kernel::SignalMask held = 0;
  ForEachHandledSignal([&held](int s, void (*)(int)) { held |= kernel::MaskOf(s); });
  kernel::SetSignalMask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() {
  // Restores the whole earlier mask instead of unblocking, so an inner object leaves an outer
  // one's signals held. Signals that arrived meanwhile are delivered now.
  kernel::SetSignalMask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform::posix
