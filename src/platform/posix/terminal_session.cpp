#include "platform/posix/terminal_session.h"

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace console {
namespace {

constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

struct SavedTerminal {
  int fd = -1;
  termios settings{};
};

// The session's state, in static storage: the signal handlers read it.
SavedTerminal saved[2];
int saved_count = 0;
int reset_fd = -1;
char reset_bytes[32];
std::size_t reset_size = 0;
bool discard_input = false;
TerminalCharacters characters;
volatile sig_atomic_t restored = 1;  // nothing to restore until a session begins
bool handlers_installed = false;

// Async-signal-safe: only write() and tcsetattr(), and only once.
void RestoreOnce() {
  if (restored) return;
  restored = 1;
  for (std::size_t done = 0; reset_fd >= 0 && done < reset_size;) {
    const ssize_t n = write(reset_fd, reset_bytes + done, reset_size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  for (int i = 0; i < saved_count; ++i)
    tcsetattr(saved[i].fd, discard_input ? TCSAFLUSH : TCSANOW, &saved[i].settings);
}

void OnTerminatingSignal(int signal_number) {
  const int saved_errno = errno;
  RestoreOnce();
  // The default effect follows as soon as this handler returns and unblocks the signal.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
  errno = saved_errno;
}

void InstallSignalHandlers() {
  if (handlers_installed) return;
  handlers_installed = true;
  struct sigaction action {};
  action.sa_handler = OnTerminatingSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : kTerminatingSignals) sigaddset(&action.sa_mask, s);
  for (const int s : kTerminatingSignals) {
    struct sigaction found {};
    if (sigaction(s, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

// Holds off the terminating signals while the session's state changes.
class BlockedSignals {
 public:
  BlockedSignals() {
    sigset_t block;
    sigemptyset(&block);
    for (const int s : kTerminatingSignals) sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &previous_);
  }
  ~BlockedSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;

 private:
  sigset_t previous_;
};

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
  saved[saved_count++] = {fd, found};
  restored = 0;
  return true;
}

}  // namespace

bool SameTerminal(int fd_a, int fd_b) {
  struct stat a, b;
  if (fstat(fd_a, &a) != 0 || fstat(fd_b, &b) != 0) return false;
  return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
}

bool BeginTerminalSession(int input_fd, int output_fd) {
  if (saved_count > 0) return true;
  InstallSignalHandlers();
  const BlockedSignals blocked;  // the settings change while the signals wait

  termios found{};
  const int source = input_fd >= 0 ? input_fd : output_fd;
  if (source >= 0 && tcgetattr(source, &found) == 0) {
    characters.interrupt = ControlCharacter(found, VINTR, 0);
    characters.quit = ControlCharacter(found, VQUIT, 0);
    if ((found.c_lflag & ISIG) == 0) characters.interrupt = characters.quit = 0;
  }
  MakeRaw(input_fd);
  if (output_fd >= 0 && !(input_fd >= 0 && SameTerminal(input_fd, output_fd))) MakeRaw(output_fd);
  reset_fd = output_fd >= 0 ? output_fd : input_fd;
  return saved_count > 0;
}

TerminalCharacters SessionCharacters() {
  return characters;
}

void SetTerminalResetSequence(const char* bytes, std::size_t size) {
  if (size >= sizeof reset_bytes) size = sizeof reset_bytes - 1;
  const BlockedSignals blocked;
  std::memcpy(reset_bytes, bytes, size);
  reset_size = size;
}

void DiscardInputAtEnd(bool discard) {
  const BlockedSignals blocked;
  discard_input = discard;
}

void EndTerminalSession() {
  const BlockedSignals blocked;
  RestoreOnce();
}

}  // namespace console
