#include "platform/web/frame_builtins.h"

#include "platform/web/captured_stack.h"

namespace platform::web {

// Capture: [0] CaptureStack's call of the host, [1] this function's call of CaptureStack,
// [2] the asking routine's call of this function, [3] its caller's call of it: the asking
// routine's return location. Its frame is the record that holds that location.
__attribute__((noinline)) void* ReturnLocationOfCaller() {
  CaptureStack();
  const CapturedStack& stack = LastCapture();
  return reinterpret_cast<void*>(stack.count > 3 ? stack.offsets[3] : 0);
}

__attribute__((noinline)) void* FrameOfCaller() {
  CaptureStack();
  if (LastCapture().count <= 3) return nullptr;
  return &RecordsOfCapture()[3];
}

}  // namespace platform::web
