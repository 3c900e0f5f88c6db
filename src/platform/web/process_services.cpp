// Process services on WASI calls: the host's descriptors 0, 1 and 2 are the standard
// handles, and the host tells their kind (the page's terminal is a character device).
#include "platform/process_services.h"

#include "platform/web/wasi_calls.h"

namespace platform {
namespace {

std::uint32_t DescriptorOf(StandardHandle handle) {
  switch (handle) {
    case StandardHandle::kInput:
      return 0;
    case StandardHandle::kOutput:
      return 1;
    case StandardHandle::kError:
      return 2;
  }
  return 1;
}

}  // namespace

void PrepareStandardHandles() {}  // the host opens all three for every run

bool IsCharacterDevice(StandardHandle handle) {
  web::wasi::FdStat stat{};
  return web::wasi::fd_fdstat_get(DescriptorOf(handle), &stat) == web::wasi::kSuccess &&
         stat.file_type == web::wasi::kFileTypeCharacterDevice;
}

bool WriteToHandle(StandardHandle handle, const char* data, std::size_t size) {
  while (size > 0) {
    const web::wasi::IoVector vector{data, size};
    std::size_t written = 0;
    const web::wasi::Errno error = web::wasi::fd_write(DescriptorOf(handle), &vector, 1, &written);
    if (error == web::wasi::kInterrupted) continue;
    if (error != web::wasi::kSuccess || written == 0 || written > size) return false;
    data += written;
    size -= written;
  }
  return true;
}

std::size_t ReadFromHandle(StandardHandle handle, std::uint8_t* data, std::size_t size) {
  for (;;) {
    const web::wasi::IoVector vector{data, size};
    std::size_t read = 0;
    const web::wasi::Errno error = web::wasi::fd_read(DescriptorOf(handle), &vector, 1, &read);
    if (error == web::wasi::kInterrupted) continue;
    return error == web::wasi::kSuccess && read <= size ? read : 0;
  }
}

bool InputReady(StandardHandle) {
  return false;  // the host's reads wait; nothing tells ahead whether one would
}

StackBounds CurrentStackBounds() {
  return {};  // frames are the captured chain's records, not stack memory
}

void EndProcess(int exit_code) {
  web::wasi::proc_exit(static_cast<std::uint32_t>(exit_code));
}

}  // namespace platform
