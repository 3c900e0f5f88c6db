/*
 * Serves reads, writes and queries on the standard handles, finds the calling thread's stack and
 * ends the process. Output first passes one test, whether a capture buffer is set, and then goes
 * to that buffer or to the descriptor. PrepareStandardHandles belongs before any other open: a
 * descriptor closed among 0 to 2 would otherwise be taken by the next file opened.
 */
#include "platform/process_services.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/posix/kernel_calls.h"
#include "platform/posix/output_capture.h"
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

posix::OutputCapture* output_capture = nullptr;

bool Captured(StandardHandle handle) {
  return handle == StandardHandle::kOutput && output_capture != nullptr;
}

bool WriteToCapture(const char* data, std::size_t size) {
  posix::OutputCapture& capture = *output_capture;
  // Subtracting keeps the test from overflowing, as long as size never exceeds capacity. With
  // capacity 100 and size 90, 10 bytes fit and 11 are refused whole, with nothing copied.
  if (size > capture.capacity - capture.size) return false;
  std::memcpy(capture.data + capture.size, data, size);
  capture.size += size;
  return true;
}

}  // namespace

void posix::CaptureStandardOutput(posix::OutputCapture* capture) {
  output_capture = capture;
}

void PrepareStandardHandles() {
  // One poll tells of all three at once: a handle that is not open comes back POLLNVAL.
  // Should the poll itself fail, each handle is asked on its own.
  pollfd handles[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  const bool polled = posix::kernel::Poll(handles, 3, false) >= 0;
  // Ascending order matters: open returns the lowest free descriptor, so each replacement lands on
  // the very number found closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    const bool closed = polled ? (handles[fd].revents & POLLNVAL) != 0 : fcntl(fd, F_GETFD) == -1;
    if (closed) open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  posix::IgnoreWriteSignals();
}

bool IsCharacterDevice(StandardHandle handle) {
  if (Captured(handle)) return false;
  unsigned mode = 0;
  // The mode is read only after the call succeeded. /dev/null is a character device too, so a
  // handle replaced at the start answers true.
  return posix::kernel::FileMode(DescriptorOf(handle), &mode) == 0 && S_ISCHR(mode);
}

bool WriteToHandle(StandardHandle handle, const char* data, std::size_t size) {
  if (Captured(handle)) return WriteToCapture(data, size);
  return posix::WriteAll(DescriptorOf(handle), data, size);
}

std::size_t ReadFromHandle(StandardHandle handle, std::uint8_t* data, std::size_t size) {
  const int fd = DescriptorOf(handle);
  for (;;) {
    const ssize_t n = read(fd, data, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor with nothing yet: wait for input, as a blocking read does.
      pollfd p{fd, POLLIN, 0};
      const int ready = posix::kernel::Poll(&p, 1, true);
      // The kernel call returns its error negated and leaves errno alone, hence -EINTR here. Any
      // other poll error ends the input instead of looping forever.
      if (ready >= 0 || ready == -EINTR) continue;
    }
    return 0;  // end of input, or a stream that cannot be read
  }
}

bool InputReady(StandardHandle handle) {
  pollfd p{DescriptorOf(handle), POLLIN, 0};
  // A hang-up or error without POLLIN is not input, so it answers false.
  return posix::kernel::Poll(&p, 1, false) == 1 && (p.revents & POLLIN) != 0;
}

StackBounds CurrentStackBounds() {
  StackBounds bounds;
  pthread_attr_t attributes;
  // On failure the attributes were never set up, so they must not be destroyed; the caller gets
  // the default bounds.
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
  void* base = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &base, &size) == 0) {
    bounds.low = reinterpret_cast<std::uintptr_t>(base);
    // The base is the lowest address, so high lies one past the last byte.
    bounds.high = bounds.low + size;
  }
  pthread_attr_destroy(&attributes);
  return bounds;
}

void EndProcess(int exit_code) {
  posix::kernel::ExitProcess(exit_code);
}

}  // namespace platform
