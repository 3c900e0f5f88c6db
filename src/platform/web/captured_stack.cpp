#include "platform/web/captured_stack.h"

#include "platform/web/host_calls.h"

namespace platform::web {
namespace {

CapturedStack capture;
// Frames from the start-up code's call of the main routine outward; 0 until noted.
std::uint32_t frames_outside_main = 0;

}  // namespace

CapturedStack& LastCapture() {
  return capture;
}

__attribute__((noinline)) void CaptureStack() {
  capture.count = host::CaptureStack(capture.offsets, kCapturedFrames);
}

std::uint32_t MainRoutineIndex() {
  const std::uint32_t count = capture.count < kCapturedFrames ? capture.count : kCapturedFrames;
  if (count == 0) return 0;
  // A capture cut short keeps its outer frames unknown: the chain then just ends.
  if (frames_outside_main != 0 && count < kCapturedFrames && count > frames_outside_main)
    return count - frames_outside_main;
  return count - 1;
}

__attribute__((noinline)) void NoteMainRoutineBase() {
  CaptureStack();
  // offsets[0] is CaptureStack's own call, offsets[1] this function's, offsets[2] the
  // start-up code's call of it: from there outward the frames stay the same for the run.
  frames_outside_main = capture.count > 2 ? capture.count - 2 : 0;
}

}  // namespace platform::web
