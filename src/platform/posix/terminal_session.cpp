#include "platform/posix/terminal_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/cold_data.h"
#include "platform/posix/signals.h"

namespace platform::posix {
namespace {

// How long a signal handler waits for a full terminal to take the mode-reset bytes.
constexpr int kHandlerWriteWaitMs = 1000;

struct SavedTerminal {
  int fd = -1;
  termios found{};
  termios raw{};
};

// Mode bytes, in the order of AddTerminalMode.
struct ModeBytes {
  char enter[16] = {};
  char leave[16] = {};
  std::size_t enter_size = 0, leave_size = 0;
};

// The session's state, in static storage: the signal handlers read it. What starts as
// zero is kept with the cold data: a run through pipes begins no session.
SavedTerminal saved[2];
NEWTON_COLD_DATA int saved_count = 0;
int mode_fd = -1;
NEWTON_COLD_DATA constinit ModeBytes modes[4];  // zero-filled at load: no start-up code
NEWTON_COLD_DATA int mode_count = 0;
NEWTON_COLD_DATA bool discard_input = false;
TerminalCharacters characters;
volatile sig_atomic_t given_back = 1;  // nothing to give back until a session begins
NEWTON_COLD_DATA volatile sig_atomic_t ended = 0;
NEWTON_COLD_DATA volatile sig_atomic_t resume_count = 0;
NEWTON_COLD_DATA bool begun = false;  // no session, no handlers: the end has nothing to do

// Async-signal-safe: write() and poll() only; a terminal that cannot take the bytes
// (non-blocking and full) gets a bounded wait.
void WriteModeBytes(const char* bytes, std::size_t size) {
  for (std::size_t done = 0; mode_fd >= 0 && done < size;) {
    const ssize_t n = write(mode_fd, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{mode_fd, POLLOUT, 0};
      if (poll(&p, 1, kHandlerWriteWaitMs) <= 0) break;
    } else {
      break;
    }
  }
}

// Async-signal-safe, and does nothing while the terminal is already given back.
void GiveBack() {
  if (given_back) return;
  given_back = 1;
  for (int i = mode_count - 1; i >= 0; --i) WriteModeBytes(modes[i].leave, modes[i].leave_size);
  for (int i = 0; i < saved_count; ++i)
    tcsetattr(saved[i].fd, discard_input ? TCSAFLUSH : TCSANOW, &saved[i].found);
}

bool InForeground(int fd) {
  return tcgetpgrp(fd) == getpgrp();
}

// A job started in the background sends nothing to the terminal and reads nothing from it
// until it is in the foreground: it stops itself as a background read would (the shell
// reports it as stopped for terminal input), and once continued in the foreground the
// terminal is its own. A terminal without job control for this process (not its
// controlling terminal) is taken at once. Where the stop does not stop (SIGTTIN ignored,
// or a process group that no shell waits for), the group is asked again after a pause.
void WaitForForeground(int fd) {
  for (;;) {
    const pid_t foreground = tcgetpgrp(fd);
    const pid_t own = getpgrp();
    if (foreground <= 0 || foreground == own) return;
    kill(-own, SIGTTIN);
    if (tcgetpgrp(fd) == own) return;
    const timespec pause{0, 50'000'000};
    nanosleep(&pause, nullptr);
  }
}

// Async-signal-safe. After a stop that gave the terminal back: settings and modes again,
// once the run is in the foreground (in the background the shell keeps the terminal, and
// the next read stops the run again). After a stop that did not (SIGSTOP), the settings
// alone, in case the shell changed them meanwhile.
void TakeAgain() {
  if (ended || saved_count == 0 || !InForeground(saved[0].fd)) return;
  for (int i = 0; i < saved_count; ++i) tcsetattr(saved[i].fd, TCSANOW, &saved[i].raw);
  if (given_back) {
    for (int i = 0; i < mode_count; ++i) WriteModeBytes(modes[i].enter, modes[i].enter_size);
    given_back = 0;
  }
  resume_count = resume_count + 1;
}

std::uint8_t ControlCharacter(const termios& settings, int index, std::uint8_t fallback) {
  const cc_t c = settings.c_cc[index];
  return c == _POSIX_VDISABLE ? fallback : static_cast<std::uint8_t>(c);
}

bool MakeRaw(int fd) {
  termios found{};
  if (fd < 0 || tcgetattr(fd, &found) != 0) return false;
  termios raw = found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl+Z is a key (byte 26), which line input ignores
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
  saved[saved_count++] = {fd, found, raw};
  given_back = 0;
  return true;
}

// The input terminal, written to: the output terminal when it is the same one, else itself
// when open for writing, else opened anew by name.
int WritableTerminal(int input_fd, int output_fd, bool same_terminal) {
  if (same_terminal) return output_fd;
  const int access = fcntl(input_fd, F_GETFL) & O_ACCMODE;
  if (access == O_RDWR || access == O_WRONLY) return input_fd;
  const char* name = ttyname(input_fd);
  return name != nullptr ? open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
}

}  // namespace

bool SameTerminal(int fd_a, int fd_b) {
  struct stat a, b;
  if (fstat(fd_a, &a) != 0 || fstat(fd_b, &b) != 0) return false;
  return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

bool BeginTerminalSession(int input_fd, int output_fd) {
  if (saved_count > 0) return true;
  WaitForForeground(input_fd >= 0 ? input_fd : output_fd);
  begun = true;
  InstallTerminalSignals({GiveBack, TakeAgain});
  const HeldSignals held;  // the settings change while the signals wait

  termios found{};
  const int source = input_fd >= 0 ? input_fd : output_fd;
  if (source >= 0 && tcgetattr(source, &found) == 0) {
    characters.interrupt = ControlCharacter(found, VINTR, 0);
    characters.quit = ControlCharacter(found, VQUIT, 0);
    if ((found.c_lflag & ISIG) == 0) characters.interrupt = characters.quit = 0;
  }
  const bool same_terminal = input_fd >= 0 && output_fd >= 0 && SameTerminal(input_fd, output_fd);
  MakeRaw(input_fd);
  if (output_fd >= 0 && !same_terminal) MakeRaw(output_fd);
  if (input_fd >= 0) mode_fd = WritableTerminal(input_fd, output_fd, same_terminal);
  return saved_count > 0;
}

TerminalCharacters SessionCharacters() {
  return characters;
}

int ModeTerminal() {
  return mode_fd;
}

void AddTerminalMode(const char* enter, const char* leave) {
  const HeldSignals held;
  if (mode_fd < 0 || given_back || mode_count == sizeof modes / sizeof modes[0]) return;
  ModeBytes& m = modes[mode_count];
  m.enter_size = std::strlen(enter) < sizeof m.enter ? std::strlen(enter) : sizeof m.enter - 1;
  m.leave_size = std::strlen(leave) < sizeof m.leave ? std::strlen(leave) : sizeof m.leave - 1;
  std::memcpy(m.enter, enter, m.enter_size);
  std::memcpy(m.leave, leave, m.leave_size);
  WriteModeBytes(m.enter, m.enter_size);
  ++mode_count;
}

void DiscardInputAtEnd(bool discard) {
  const HeldSignals held;
  discard_input = discard;
}

unsigned TerminalResumeCount() {
  return static_cast<unsigned>(resume_count);
}

void EndTerminalSession() {
  if (!begun) return;  // a run through pipes: two system calls fewer at every end
  const HeldSignals held;
  ended = 1;
  GiveBack();
}

}  // namespace platform::posix
