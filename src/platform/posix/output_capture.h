// For many runs of the whole program inside one process (the dialogue fuzzer): what the
// program writes to standard output goes to a buffer in memory instead of descriptor 1,
// with no system call per write, and standard output counts as no character device.
#pragma once

#include <cstddef>

namespace platform::posix {

struct OutputCapture {
  char* data = nullptr;
  std::size_t capacity = 0;
  std::size_t size = 0;  // a write that would pass `capacity` fails, as on a full device
};

// `capture` (or nullptr: descriptor 1 again) takes the writes to standard output from now on.
void CaptureStandardOutput(OutputCapture* capture);

}  // namespace platform::posix
