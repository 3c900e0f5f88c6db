// The system calls a run makes on every start and exit, made straight to the kernel
// instead of through the C library's wrappers. A run through pipes then has no C library
// function to bind for them and maps none of the library's code pages around them.
// Each returns what the kernel returns: a negative value is the negated error number.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>

namespace platform::posix::kernel {

// A set of signals as the kernel takes it: signal s is bit s - 1.
using SignalMask = std::uint64_t;

constexpr SignalMask MaskOf(int signal_number) {
  return SignalMask{1} << (signal_number - 1);
}

// The kernel's form of a signal action. The return path from a handler is filled in by
// SetSignalAction.
struct SignalAction {
  void* handler = nullptr;  // a void(int) or, with SA_SIGINFO, a void(int, siginfo_t*, void*)
  unsigned long flags = 0;
  void (*restorer)() = nullptr;
  SignalMask mask = 0;
};

int SetSignalAction(int signal_number, const SignalAction* action, SignalAction* previous);
int SetSignalMask(int how, const SignalMask* mask, SignalMask* previous);
int SetAlternateStack(void* stack, std::size_t size);
// poll, either returning at once or waiting without a time limit.
int Poll(pollfd* handles, unsigned count, bool wait);
// The file type and mode bits of an open descriptor (st_mode).
int FileMode(int fd, unsigned* mode);
bool IsTerminal(int fd);
[[noreturn]] void ExitProcess(int exit_code);

}  // namespace platform::posix::kernel
