// The process services the portable layers rely on: the standard handles and their kind,
// plain writes, the extent of the thread's stack, and the end of the process. Each
// platform folder implements them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class StandardHandle { kInput, kOutput, kError };

// Makes the standard handles safe for the run (at start-up, before anything is written): a
// handle missing at start gets a null device, so that nothing opened later takes its place,
// and a write to a reader that has gone away, or past the file size limit, fails instead
// of ending the process.
void PrepareStandardHandles();

// True when the handle is a character device (a console or a terminal).
bool IsCharacterDevice(StandardHandle handle);

// Writes all `size` bytes to the handle, continuing after short writes; false when a
// write fails.
bool WriteToHandle(StandardHandle handle, const char* data, std::size_t size);

// Reads at most `size` bytes from the handle, waiting for them as a blocking read does
// (also where the handle was made non-blocking); 0 at the end of the input or when the
// handle cannot be read.
std::size_t ReadFromHandle(StandardHandle handle, std::uint8_t* data, std::size_t size);

// True when a read of the handle would return bytes at once, without waiting; false when
// it would wait, at the end of the input, or when the platform cannot tell.
bool InputReady(StandardHandle handle);

// The calling thread's stack: [low, high). Both are 0 when the platform cannot tell.
struct StackBounds {
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
};
StackBounds CurrentStackBounds();

// Ends the process at once with `exit_code`: no stream is flushed or closed.
[[noreturn]] void EndProcess(int exit_code);

}  // namespace platform
