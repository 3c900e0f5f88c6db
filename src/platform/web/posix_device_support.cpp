// What the terminal device and the stream screen ask of their platform, on WASI calls.
#include "platform/posix/terminal_session.h"
#include "platform/posix/write_all.h"
#include "platform/process_services.h"

namespace platform {

bool WriteAll(int fd, const char* data, std::size_t size) {
  return WriteToHandle(fd == 2 ? StandardHandle::kError : StandardHandle::kOutput, data, size);
}

}  // namespace platform

namespace console {

unsigned TerminalResumeCount() {
  return 0;  // a page's run is never stopped and continued
}

}  // namespace console
