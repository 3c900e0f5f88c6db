#include "console/input/stream_key_input.h"

#include "console/control_bytes.h"
namespace console {

bool StreamKeyInput::TakeEvent(KeyEvent& event) {
  while (begin_ < end_) {
    const std::uint8_t b = buffer_[begin_++];
    const bool lf_of_crlf = after_cr_ && b == kLineFeed;
    after_cr_ = b == kCarriageReturn;
    if (lf_of_crlf) continue;
    event = KeyEvent::Byte(b == kLineFeed ? kCarriageReturn : b);
    if (b == kCarriageReturn || b == kLineFeed) event.scan_code = kScanEnter;
    return true;
  }
  return false;
}

bool StreamKeyInput::InputArrivedAlready() {
  return begin_ < end_ || (!ended_ && platform::InputReady(handle_));
}

bool StreamKeyInput::WaitForEvents() {
  if (begin_ < end_) return true;
  if (ended_) return false;
  const std::size_t n = platform::ReadFromHandle(handle_, buffer_, sizeof buffer_);
  if (n == 0) {
    ended_ = true;
    return false;
  }
  begin_ = 0;
  end_ = n;
  return true;
}

}  // namespace console
