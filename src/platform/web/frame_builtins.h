// Included before every source of the web build: the frame builtins the portable layers
// use, which a WebAssembly target lacks, answered from the captured call chain. The
// caller's return location is the module offset of its call; a frame is a FrameRecord.
#pragma once

#include <cstdint>

namespace platform::web {
void* ReturnLocationOfCaller();
void* FrameOfCaller();
}  // namespace platform::web

#define __builtin_return_address(level) \
  (static_cast<void>(level), ::platform::web::ReturnLocationOfCaller())
#define __builtin_frame_address(level) (static_cast<void>(level), ::platform::web::FrameOfCaller())
