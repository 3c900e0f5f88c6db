/*
 * Repeats write until nothing is left, so a false result may come after part of the data was sent.
 */
#include "platform/posix/write_all.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/posix/kernel_calls.h"

namespace platform::posix {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A non-blocking descriptor that is full: wait until it takes more.
        pollfd p{fd, POLLOUT, 0};
        const int ready = kernel::Poll(&p, 1, true);
        // The error is read from the result as -EINTR, not from errno; an interrupted wait just
        // tries the write again.
        if (ready < 0 && ready != -EINTR) return false;
        continue;
      }
      return false;
    }
    // Retrying without progress could loop forever.
    if (n == 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform::posix
