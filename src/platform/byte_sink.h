// Where a buffer's bytes go when it is flushed: a plain function and its context, so that
// the failure report, the console's devices and every platform can share one buffer helper
// without sharing a class hierarchy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/process_services.h"

namespace platform {

struct ByteSink {
  // Writes all `size` bytes; false when they could not be written.
  bool (*write)(void* context, const char* data, std::size_t size) = nullptr;
  void* context = nullptr;

  bool Write(const char* data, std::size_t size) const { return write(context, data, size); }
};

// A standard handle as a sink: the process services' plain writes.
inline ByteSink StandardHandleSink(StandardHandle handle) {
  return {[](void* context, const char* data, std::size_t size) {
            return WriteToHandle(
                static_cast<StandardHandle>(reinterpret_cast<std::uintptr_t>(context)), data, size);
          },
          reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle))};
}

}  // namespace platform
