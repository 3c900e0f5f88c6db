#include "platform/process_services.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/signals.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

int DescriptorOf(StandardHandle handle) {
  switch (handle) {
    case StandardHandle::kInput:
      return STDIN_FILENO;
    case StandardHandle::kOutput:
      return STDOUT_FILENO;
    case StandardHandle::kError:
      return STDERR_FILENO;
  }
  return STDOUT_FILENO;
}

}  // namespace

void PrepareStandardHandles() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  IgnoreWriteSignals();
}

bool IsCharacterDevice(StandardHandle handle) {
  struct stat info;
  // fstat itself passes the kernel an empty path from the C library's read-only data,
  // and that one read maps 64 KB of it into the process: the program's own "" is mapped.
  static constexpr char kNoPath[] = "";
  return fstatat(DescriptorOf(handle), kNoPath, &info, AT_EMPTY_PATH) == 0 &&
         S_ISCHR(info.st_mode);
}

bool WriteToHandle(StandardHandle handle, const char* data, std::size_t size) {
  return WriteAll(DescriptorOf(handle), data, size);
}

StackBounds CurrentStackBounds() {
  StackBounds bounds;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
  void* base = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &base, &size) == 0) {
    bounds.low = reinterpret_cast<std::uintptr_t>(base);
    bounds.high = bounds.low + size;
  }
  pthread_attr_destroy(&attributes);
  return bounds;
}

void EndProcess(int exit_code) {
  _exit(exit_code);
}

}  // namespace platform
