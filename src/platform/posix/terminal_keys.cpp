#include "platform/posix/terminal_keys.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/write_all.h"

namespace platform::posix {
namespace {

// Queries: the keyboard enhancement flags, then the primary device attributes, which
// every terminal answers, so that the wait ends as soon as the answers are in.
constexpr char kQueries[] = "\x1b[?u\x1b[c";
// Push: disambiguate keys (1), report event types (2), report all keys as escape codes (8),
// report associated text (16). Pop at the end.
constexpr char kPushKeyboardMode[] = "\x1b[>27u";
constexpr char kPopKeyboardMode[] = "\x1b[<u";

// Fewer bytes than the decoder's event queue holds: each byte gives at most one event.
constexpr std::size_t kReadSize = 128;

}  // namespace

std::uint64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

TerminalKeyInput::TerminalKeyInput(int fd, const TerminalCharacters& characters)
    : fd_(fd), characters_(characters), decoder_() {}

bool TerminalKeyInput::EnableEnhancedKeyboard(int output_fd, int wait_ms) {
  if (!WriteAll(output_fd, kQueries, sizeof kQueries - 1)) return false;
  const std::uint64_t deadline = MonotonicMilliseconds() + static_cast<std::uint64_t>(wait_ms);
  while (!decoder_.DeviceAttributesAnswered() && !ended_) {
    const std::uint64_t now = MonotonicMilliseconds();
    if (now >= deadline) break;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !ReadAvailable()) break;
  }
  // An answer still on its way must not reach the shell as typed text.
  if (!decoder_.DeviceAttributesAnswered()) DiscardInputAtEnd(true);
  if (!decoder_.KeyboardFlagsAnswered()) return false;
  AddTerminalMode(kPushKeyboardMode, kPopKeyboardMode);
  DiscardInputAtEnd(true);  // releases may still come, encoded for this mode
  decoder_.SetEnhancedKeyboard(true);
  return true;
}

bool TerminalKeyInput::TakeEvent(console::KeyEvent& event) {
  while (decoder_.TakeEvent(event)) {
    // With the enhanced keyboard the terminal sends Ctrl+C as a key, not as the
    // interrupt character: the signal is raised here instead.
    if (decoder_.EnhancedKeyboard() && event.pressed &&
        (event.modifiers & console::kAnyCtrl) != 0 && event.character != 0) {
      if (event.character == characters_.interrupt) {
        raise(SIGINT);
        continue;
      }
      if (event.character == characters_.quit) {
        raise(SIGQUIT);
        continue;
      }
    }
    return true;
  }
  return false;
}

bool TerminalKeyInput::WaitForEvents() {
  while (!decoder_.HasEvents()) {
    if (ended_) return false;
    int timeout = -1;
    std::uint64_t wait = 0;
    if (decoder_.TimeToWait(MonotonicMilliseconds, wait)) {
      if (wait == 0) continue;  // a sequence has just settled
      timeout = static_cast<int>(wait);
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeout);
    if (ready < 0) {
      // Continued after a stop: the caller may draw the window again before it waits on.
      if (errno == EINTR && resumes_seen_ != TerminalResumeCount()) {
        resumes_seen_ = TerminalResumeCount();
        return true;
      }
      if (errno == EINTR) continue;
      ended_ = true;
    } else if (ready == 0) {
      decoder_.Tick(MonotonicMilliseconds());
    } else if ((p.revents & POLLIN) != 0) {
      if (!ReadAvailable()) ended_ = true;
    } else {
      ended_ = true;  // hang-up or an invalid descriptor, with nothing left to read
    }
  }
  return true;
}

bool TerminalKeyInput::ReadAvailable() {
  std::uint8_t bytes[kReadSize];
  for (;;) {
    const ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n > 0) {
      decoder_.Feed(bytes, static_cast<std::size_t>(n), MonotonicMilliseconds());
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of file, or EIO after a hang-up
  }
}

}  // namespace platform::posix
