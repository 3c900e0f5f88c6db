#include "platform/posix/stream_screen.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

namespace console {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking descriptor that is full: wait until it takes more.
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, -1) < 0 && errno != EINTR) return false;
        continue;
      }
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const LocaleCharset::Encoded& form = charset_->StreamForm(bytes[i]);
    if (count_ + form.size > sizeof pending_) Send();
    std::memcpy(pending_ + count_, form.bytes, form.size);
    count_ += form.size;
  }
}

void StreamScreen::Send() {
  if (count_ > 0 && !failed_) failed_ = !WriteAll(fd_, pending_, count_);
  count_ = 0;
}

}  // namespace console
