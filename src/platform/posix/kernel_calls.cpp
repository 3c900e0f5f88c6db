#include "platform/posix/kernel_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>

// The processor's system call instruction (kernel_call_<processor>.S): the number, then up
// to five arguments; the kernel's result.
extern "C" long KernelCall(long number, long a, long b, long c, long d, long e);
// Returns from a signal handler to the interrupted (or diverted) context.
extern "C" void KernelSignalReturn();

namespace platform::posix::kernel {
namespace {

// The action's return path is the program's own, as the kernel's signal frame expects.
constexpr unsigned long kRestorerGiven = 0x04000000;

long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0) {
  return KernelCall(number, a, b, c, d, e);
}

template <typename T>
long Arg(T* pointer) {
  return reinterpret_cast<long>(pointer);
}

}  // namespace

int SetSignalAction(int signal_number, const SignalAction* action, SignalAction* previous) {
  SignalAction given;
  if (action != nullptr) {
    given = *action;
    given.flags |= kRestorerGiven;
    given.restorer = KernelSignalReturn;
  }
  return static_cast<int>(Call(SYS_rt_sigaction, signal_number, action ? Arg(&given) : 0,
                               Arg(previous), sizeof(SignalMask)));
}

int SetSignalMask(int how, const SignalMask* mask, SignalMask* previous) {
  return static_cast<int>(
      Call(SYS_rt_sigprocmask, how, Arg(mask), Arg(previous), sizeof(SignalMask)));
}

int SetAlternateStack(void* stack, std::size_t size) {
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = size;
  return static_cast<int>(Call(SYS_sigaltstack, Arg(&alternate), 0));
}

int Poll(pollfd* handles, unsigned count, bool wait) {
  timespec now{};
  return static_cast<int>(
      Call(SYS_ppoll, Arg(handles), count, wait ? 0 : Arg(&now), 0, sizeof(SignalMask)));
}

int FileMode(int fd, unsigned* mode) {
  struct stat info {};
  // An empty path of the program's own: the kernel reads it from memory already mapped.
  static constexpr char kNoPath[] = "";
  const long result = Call(SYS_newfstatat, fd, Arg(kNoPath), Arg(&info), AT_EMPTY_PATH);
  if (result == 0) *mode = info.st_mode;
  return static_cast<int>(result);
}

bool IsTerminal(int fd) {
  termios settings{};  // larger than the kernel's form, which it fills
  return Call(SYS_ioctl, fd, TCGETS, Arg(&settings)) == 0;
}

void ExitProcess(int exit_code) {
  for (;;) Call(SYS_exit_group, exit_code);
}

}  // namespace platform::posix::kernel
