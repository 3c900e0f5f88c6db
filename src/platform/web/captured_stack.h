// The call chain of a WebAssembly module, which has no readable frames: the host captures
// the engine's stack trace (module offsets of the active calls, innermost first) and the
// chain is rebuilt from it as a list of frame records, each holding its caller's record
// and its return location, ordered toward the callers as a stack of frames is.
//
// A location is a module offset: the byte of the call (or of the faulting instruction) in
// the module file, as the engine's trace names it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::web {

struct FrameRecord {
  std::uintptr_t caller;           // the caller's record; 0 past the main routine
  std::uintptr_t return_location;  // where this routine's call returns to
};

// Most frames a capture keeps; a deeper chain is cut there (the report's trace stops long
// before).
inline constexpr std::uint32_t kCapturedFrames = 320;

// The module offsets of the last capture; the host writes them here itself after a trap.
struct CapturedStack {
  std::uint32_t offsets[kCapturedFrames];
  std::uint32_t count;
};
CapturedStack& LastCapture();

// Captures the stack as it is at the call; offsets[0] is this function's own call of the
// host, offsets[1] the caller's call of this function, and so on.
void CaptureStack();

// Rebuilds the records from the last capture; record i holds offsets[i] as its return
// location. The record whose return location is the start-up code's call of the main
// routine links to no caller.
FrameRecord* RecordsOfCapture();

// Notes how many frames lie outside the main routine: called by the start-up code, right
// before the main routine is called.
void NoteMainRoutineBase();

}  // namespace platform::web
