/*
 * Calls WriteFile on the unwritten rest until nothing is left.
 */
#include "platform/win32/write_all.h"

namespace platform::win32 {

bool WriteAll(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    // A success that wrote zero bytes counts as failure; otherwise the loop might never end.
    if (!WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) || written == 0)
      return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace platform::win32
