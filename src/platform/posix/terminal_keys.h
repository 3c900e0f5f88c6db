// Keyboard events from the terminal of standard input, in raw mode, through KeyDecoder.
//
// Waiting blocks in poll() on the terminal: without a timeout while nothing is pending,
// with the Esc timeout while a lone Esc (or an incomplete sequence) waits. Hang-up, end of
// file or a read error end the input at once. A wait that a stop and continue interrupted
// returns, so that the screen can be drawn again before the next one.
//
// Where the terminal offers the progressive keyboard enhancement, it is switched on for
// the run so that key releases and the keypad keys are reported (and the Alt composition
// works); the terminal then sends Ctrl+C and the quit key as key codes, and this class
// raises their signals itself, as the terminal's line discipline would have.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/key_input.h"
#include "platform/posix/terminal_session.h"
#include "platform/vt/key_decoder.h"

namespace platform::posix {

class TerminalKeyInput final : public console::KeyInput {
 public:
  TerminalKeyInput(int fd, const TerminalCharacters& characters);

  // Asks the terminal (through output_fd, a descriptor open for writing on the same
  // terminal) for its keyboard enhancement, waiting at most wait_ms for the answers; when
  // it has one, switches it on as a mode of the run (terminal_session.h). True when on.
  bool EnableEnhancedKeyboard(int output_fd, int wait_ms);

  // Typed bytes beyond ASCII in a locale charset other than UTF-8 (LocaleCharset).
  void SetSingleByteInput(const std::uint8_t* table) { decoder_.SetSingleByteInput(table); }

  bool TakeEvent(console::KeyEvent& event) override;
  bool WaitForEvents() override;

 private:
  // Reads what the terminal has sent; false at hang-up, end of file or a read error.
  bool ReadAvailable();

  int fd_;
  TerminalCharacters characters_;
  vt::KeyDecoder decoder_;
  bool ended_ = false;
  unsigned resumes_seen_ = 0;  // the session's resume count at the last wait
};

// Milliseconds of a monotonic clock.
std::uint64_t MonotonicMilliseconds();

}  // namespace platform::posix
