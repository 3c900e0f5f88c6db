/*
 * Turns bytes from standard input into key events by way of the decoder, which holds the queue.
 * WaitForEvents sleeps, reads and feeds the decoder until an event is queued, and TakeEvent then
 * empties the queue without waiting. Once a wait fails, ended_ stays set and no further wait is
 * tried.
 */
#include "platform/web/web_key_input.h"

#include "platform/process_services.h"
#include "platform/web/wasi_calls.h"

namespace platform::web {
namespace {

constexpr std::uint8_t kSignalInterrupt = 2;
constexpr std::uint8_t kCtrlC = 3;
// Fewer bytes than the decoder's event queue holds: each byte gives at most one event.
constexpr std::size_t kReadSize = 128;

std::uint64_t MonotonicMilliseconds() {
  std::uint64_t ns = 0;
  wasi::clock_time_get(wasi::kClockMonotonic, 1'000'000, &ns);
  return ns / 1'000'000u;
}

}  // namespace

bool WebKeyInput::TakeEvent(console::KeyEvent& event) {
  while (decoder_.TakeEvent(event)) {
    // Ctrl+C raises the signal and is swallowed, so TakeEvent can return false even after
    // WaitForEvents returned true.
    if (event.pressed && (event.modifiers & console::kAnyCtrl) != 0 && event.character == kCtrlC) {
      wasi::proc_raise(kSignalInterrupt);
      continue;
    }
    return true;
  }
  return false;
}

bool WebKeyInput::WaitForEvents() {
  while (!decoder_.HasEvents()) {
    // Reached only with an empty queue, so events decoded before the end are still delivered.
    if (ended_) return false;
    std::uint64_t wait = 0;
    if (decoder_.TimeToWait(MonotonicMilliseconds, wait)) {
      if (wait == 0) continue;  // a sequence has just settled
      if (!WaitReadable(&wait)) ended_ = true;
    } else if (!WaitReadable(nullptr)) {
      ended_ = true;
    }
    if (!ended_ && !ReadAvailable()) decoder_.Tick(MonotonicMilliseconds());
  }
  return true;
}

bool WebKeyInput::WaitReadable(const std::uint64_t* timeout_ms) {
  using namespace wasi;
  Subscription subscriptions[2] = {};
  subscriptions[0].tag = kEventFdRead;
  subscriptions[0].u.fd_read.fd = 0;
  std::size_t count = 1;
  if (timeout_ms != nullptr) {
    subscriptions[1].tag = kEventClock;
    subscriptions[1].u.clock.id = kClockMonotonic;
    // Milliseconds to nanoseconds: 50 becomes 50,000,000. The zeroed flags make it count from the
    // call.
    subscriptions[1].u.clock.timeout_ns = *timeout_ms * 1'000'000u;
    count = 2;
  }
  Event events[2] = {};
  std::size_t happened = 0;
  return poll_oneoff(subscriptions, events, count, &happened) == kSuccess && happened > 0;
}

// Reads what has arrived; false when nothing had (the clock ran out instead).
bool WebKeyInput::ReadAvailable() {
  std::uint8_t bytes[kReadSize];
  const std::size_t n = ReadFromHandle(StandardHandle::kInput, bytes, sizeof bytes);
  if (n == 0) return false;
  decoder_.Feed(bytes, n, MonotonicMilliseconds());
  return true;
}

}  // namespace platform::web
