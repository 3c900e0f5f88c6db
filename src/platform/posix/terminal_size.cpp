/*
 * Takes the kernel's size only as a pair: one zero dimension, like a failed ioctl, yields 24 by
 * 80.
 */
#include "platform/posix/terminal_size.h"

#include <sys/ioctl.h>

namespace platform::posix {

void QueryTerminalSize(int fd, int& rows, int& columns) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  } else {
    rows = 24;
    columns = 80;
  }
}

}  // namespace platform::posix
