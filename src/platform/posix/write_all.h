// Plain writes to a file descriptor.
#pragma once

#include <cstddef>

namespace platform::posix {

// Writes all of [data, data+size) to fd, retrying short and interrupted writes and
// waiting while a non-blocking fd is full; false on failure.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace platform::posix
