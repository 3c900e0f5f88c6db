#include "console/input/stream_key_input.h"

namespace console {

bool StreamKeyInput::TakeEvent(KeyEvent& event) {
  while (begin_ < end_) {
    const std::uint8_t b = buffer_[begin_++];
    const bool lf_of_crlf = after_cr_ && b == 10;
    after_cr_ = b == 13;
    if (lf_of_crlf) continue;
    event = KeyEvent::Byte(b == 10 ? 13 : b);
    if (b == 13 || b == 10) event.scan_code = kScanEnter;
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
