// The call chain from frame pointers (x86-64, i686, aarch64; the build keeps every frame
// pointer). Each routine's frame pointer addresses a record of two words: the caller's
// frame pointer, then the return location. A frame reference is that record's address;
// the stack grows downwards, so the callers' records lie at larger addresses.
#include "platform/call_chain.h"

#include "platform/process_services.h"

namespace platform {
namespace {

struct FrameRecord {
  std::uintptr_t caller_frame;
  std::uintptr_t return_location;
};

// The stack's extent: frames outside it are not followed. Asked for at the first read, so
// that a run that walks no frame does not pay for it.
StackBounds stack;

}  // namespace

[[gnu::noinline]] __attribute__((no_sanitize_address)) CallSite CallerSite(unsigned depth) {
  // This routine's own record links to the record of the routine that called it.
  const auto* record = static_cast<const FrameRecord*>(__builtin_frame_address(0));
  record = reinterpret_cast<const FrameRecord*>(record->caller_frame);
  for (unsigned i = 0; i < depth; ++i)
    record = reinterpret_cast<const FrameRecord*>(record->caller_frame);
  return {record->return_location, record->caller_frame};
}

__attribute__((no_sanitize_address)) bool ReadFrame(std::uintptr_t frame,
                                                    std::uintptr_t& return_location,
                                                    std::uintptr_t& caller_frame) {
  if (frame == 0 || frame % alignof(FrameRecord) != 0) return false;
  if (stack.high == 0) stack = CurrentStackBounds();
  if (stack.high != 0 && (frame < stack.low || frame + sizeof(FrameRecord) > stack.high))
    return false;
  const auto* record = reinterpret_cast<const FrameRecord*>(frame);
  return_location = record->return_location;
  caller_frame = record->caller_frame;
  return true;
}

}  // namespace platform
