// The running thread's chain of calls, as the failure layer needs it: where a routine
// returns to, in which routine's frame, and from one frame to the next towards the callers.
//
// A frame is an opaque reference. References are ordered towards the callers: a frame
// farther out (a caller's) compares larger than the frames of the routines it called. 0 is
// no frame. Each platform says what a reference is (a frame's address where frames link
// through frame pointers).
#pragma once

#include <cstdint>

namespace platform {

// A code location and the frame of the routine it lies in.
struct CallSite {
  std::uintptr_t location = 0;
  std::uintptr_t frame = 0;
};

// Depth 0: the location the routine that calls this returns to, and the frame of the
// routine it returns into. Each further depth is one routine farther out. Never inlined.
CallSite CallerSite(unsigned depth);

// Reads `frame`: the location its routine returns to and the frame of the routine it
// returns into (its caller's frame, 0 for none). False when the frame cannot be read (not
// within the thread's stack, or not a frame reference at all): nothing is stored then.
bool ReadFrame(std::uintptr_t frame, std::uintptr_t& return_location, std::uintptr_t& caller_frame);

}  // namespace platform
