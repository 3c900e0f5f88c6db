// Keyboard events from the input records of a Windows console.
//
// Only key records become events; mouse, window-size, focus and menu records are dropped
// here. The character of a key is taken as the console gives it in UTF-16 and turned into
// its code page 866 byte, so that typed Cyrillic letters are echoed as themselves whatever
// the console's input code page is; a character code page 866 lacks is ignored, as on a
// terminal.
#pragma once

#include <windows.h>

#include "console/input/key_event.h"
#include "console/input/key_input.h"

namespace platform::win32 {

// The event of one key record, as line input sees it.
console::KeyEvent KeyEventOf(const KEY_EVENT_RECORD& record);

class ConsoleKeyInput final : public console::KeyInput {
 public:
  explicit ConsoleKeyInput(HANDLE input) : input_(input) {}

  bool TakeEvent(console::KeyEvent& event) override;
  // Waits on the input handle itself: no CPU while the user types nothing.
  bool WaitForEvents() override;

 private:
  HANDLE input_;
};

// True when the handle is console input.
bool IsConsoleInput(HANDLE handle);

}  // namespace platform::win32
