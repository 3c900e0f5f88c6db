// Where a buffer's bytes go when it is flushed: a plain function and its context, so that
// the failure report, the console's devices and every platform can share one buffer helper
// without sharing a class hierarchy.
#pragma once

#include <cstddef>

#include "platform/process_services.h"

namespace platform {

struct ByteSink {
  // Writes all `size` bytes; false when they could not be written.
  bool (*write)(void* context, const char* data, std::size_t size) = nullptr;
  void* context = nullptr;

  bool Write(const char* data, std::size_t size) const { return write(context, data, size); }
};

// Standard output as a sink: the process services' plain writes. A constant, so that a
// buffer over it needs no start-up code.
inline bool WriteToStandardOutput(void* /*context*/, const char* data, std::size_t size) {
  return WriteToHandle(StandardHandle::kOutput, data, size);
}
inline constexpr ByteSink kStandardOutputSink{WriteToStandardOutput, nullptr};

}  // namespace platform
