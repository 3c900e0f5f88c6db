#include "platform/posix/stream_key_input.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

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
  for (;;) {
    const ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor with nothing yet: wait for input, as a blocking read does.
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    ended_ = true;  // end of input, or a stream that cannot be read
    return false;
  }
}

}  // namespace console
