// Plain writes to a handle.
#pragma once

#include <windows.h>

#include <cstddef>

namespace platform::win32 {

// Writes all of [data, data+size) to the handle with WriteFile, going on after short
// writes; false on failure.
bool WriteAll(HANDLE handle, const char* data, std::size_t size);

}  // namespace platform::win32
