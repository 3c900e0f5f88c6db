#include "platform/win32/stream_key_input.h"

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

bool StreamKeyInput::WaitForEvents() {
  if (begin_ < end_) return true;
  if (ended_) return false;
  DWORD read = 0;
  if (ReadFile(input_, buffer_, sizeof buffer_, &read, nullptr) && read > 0) {
    begin_ = 0;
    end_ = read;
    return true;
  }
  ended_ = true;  // end of input, a closed pipe, or a handle that cannot be read
  return false;
}

}  // namespace console
