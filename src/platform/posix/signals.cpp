#include "platform/posix/signals.h"

#include <errno.h>

namespace platform {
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

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // Every other handled signal waits while one handler runs; faults never wait.
  sigfillset(&action.sa_mask);
  for (const int s : kFaultSignals) sigdelset(&action.sa_mask, s);
  sigaction(signal_number, &action, nullptr);
}

bool IgnoredAtStart(int signal_number) {
  struct sigaction found {};
  return sigaction(signal_number, nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
}

void OnTerminatingSignal(int signal_number) {
  const int saved_errno = errno;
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
  raise(signal_number);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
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
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s, OnTerminatingSignal);
  for (const int s : kStopSignals) f(s, OnStopSignal);
  f(SIGCONT, OnContinue);
}

}  // namespace

void HandleFaultSignals(void (*handler)(int, siginfo_t*, void*), void* stack, std::size_t size) {
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = size;
  sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // The mask is left as value-initialized: all bits clear, the empty set.
  for (const int s : kFaultSignals) sigaction(s, &action, nullptr);
}

void DefaultFaultSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  for (const int s : kFaultSignals) sigaction(s, &action, nullptr);
}

void IgnoreWriteSignals() {
  // By sigaction, which start-up calls anyway: one C library function fewer to bind.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void InstallTerminalSignals(const TerminalSignalHooks& terminal_hooks) {
  if (installed) return;
  installed = true;
  hooks = terminal_hooks;
  ForEachHandledSignal([](int s, void (*handler)(int)) {
    if (!IgnoredAtStart(s)) SetAction(s, handler);
  });
}

HeldSignals::HeldSignals() {
  sigset_t held;
  sigemptyset(&held);
  ForEachHandledSignal([&held](int s, void (*)(int)) { sigaddset(&held, s); });
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace platform
