// The size of a terminal, as its kernel driver reports it.
#pragma once

namespace platform::posix {

// The size of the terminal behind fd; 24 rows of 80 columns when it reports none.
void QueryTerminalSize(int fd, int& rows, int& columns);

}  // namespace platform::posix
