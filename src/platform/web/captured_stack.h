// The call chain of a WebAssembly module, which has no readable frames: the host captures
// the engine's stack trace (module offsets of the active calls, innermost first), and the
// chain is read from that capture (call_chain.cpp).
//
// A location is a module offset: the byte of the call (or of the faulting instruction) in
// the module file, as the engine's trace names it.
#pragma once

#include <cstdint>

namespace platform::web {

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

// The index of the last capture's offset that is the start-up code's call of the main
// routine, beyond which the chain has no frames of the program; the capture's last index
// where that is not known.
std::uint32_t MainRoutineIndex();

// Notes how many frames lie outside the main routine: called by the start-up code, right
// before the main routine is called.
void NoteMainRoutineBase();

}  // namespace platform::web
