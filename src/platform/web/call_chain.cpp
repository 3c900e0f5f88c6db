// The call chain from the captured stack trace. A frame reference is 1 + the index of the
// capture's offset that is the frame's return location, so references grow toward the
// callers; the frame whose routine returns into the start-up code links to none.
#include "platform/call_chain.h"

#include "platform/web/captured_stack.h"

namespace platform {
namespace {

std::uintptr_t FrameAt(std::uint32_t index) {
  return index <= web::MainRoutineIndex() ? index + 1u : 0u;
}

}  // namespace

[[gnu::noinline]] CallSite CallerSite(unsigned depth) {
  web::CaptureStack();
  // [0] CaptureStack's call of the host, [1] this function's call of it, [2] the asking
  // routine's call of this function, [3] its caller's call of it: depth 0.
  const std::uint32_t index = 3 + depth;
  if (index > web::MainRoutineIndex()) return {};
  return {web::LastCapture().offsets[index], FrameAt(index + 1)};
}

bool ReadFrame(std::uintptr_t frame, std::uintptr_t& return_location,
               std::uintptr_t& caller_frame) {
  if (frame == 0 || frame - 1 > web::MainRoutineIndex()) return false;
  const auto index = static_cast<std::uint32_t>(frame - 1);
  return_location = web::LastCapture().offsets[index];
  caller_frame = FrameAt(index + 1);
  return true;
}

}  // namespace platform
