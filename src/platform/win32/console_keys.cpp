#include "platform/win32/console_keys.h"

#include "console/cp866.h"

namespace platform::win32 {

using namespace console;

namespace {

// The left- and right-hand virtual keys count as the modifier itself.
std::uint8_t VirtualKeyOf(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return kVkShift;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return kVkControl;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return kVkAlt;
    case VK_CAPITAL:
      return kVkCapsLock;
    case VK_NUMLOCK:
      return kVkNumLock;
    case VK_SCROLL:
      return kVkScrollLock;
    default:
      return kVkOther;
  }
}

std::uint16_t ModifiersOf(DWORD state) {
  std::uint16_t modifiers = 0;
  if (state & RIGHT_ALT_PRESSED) modifiers |= kRightAlt;
  if (state & LEFT_ALT_PRESSED) modifiers |= kLeftAlt;
  if (state & RIGHT_CTRL_PRESSED) modifiers |= kRightCtrl;
  if (state & LEFT_CTRL_PRESSED) modifiers |= kLeftCtrl;
  if (state & SHIFT_PRESSED) modifiers |= kShift;
  if (state & ENHANCED_KEY) modifiers |= kEnhancedKey;
  return modifiers;
}

// The code page 866 byte for a typed character, or 0 when it has none.
std::uint8_t CharacterOf(WCHAR c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  const int b = Cp866FromUnicode(static_cast<char32_t>(c));
  return b >= 0x80 ? static_cast<std::uint8_t>(b) : 0;
}

}  // namespace

KeyEvent KeyEventOf(const KEY_EVENT_RECORD& record) {
  KeyEvent event;
  event.pressed = record.bKeyDown != 0;
  event.virtual_key = VirtualKeyOf(record.wVirtualKeyCode);
  event.scan_code = static_cast<std::uint8_t>(record.wVirtualScanCode);
  event.character = CharacterOf(record.uChar.UnicodeChar);
  event.modifiers = ModifiersOf(record.dwControlKeyState);
  // A character code page 866 lacks is no key at all, whichever key typed it: without a
  // scan code it yields a code that line input ignores.
  if (record.uChar.UnicodeChar != 0 && event.character == 0) event.scan_code = kScanNone;
  return event;
}

bool IsConsoleInput(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool ConsoleKeyInput::TakeEvent(KeyEvent& event) {
  for (;;) {
    DWORD pending = 0;
    // ReadConsoleInputW blocks on an empty queue, so the count is checked before every read.
    if (!GetNumberOfConsoleInputEvents(input_, &pending) || pending == 0) return false;
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &read) || read == 0) return false;
    // The read has already removed this record, so the loop simply moves on to the next.
    if (record.EventType != KEY_EVENT) continue;
    event = KeyEventOf(record.Event.KeyEvent);
    return true;
  }
}

bool ConsoleKeyInput::WaitForEvents() {
  return WaitForSingleObject(input_, INFINITE) == WAIT_OBJECT_0;
}

}  // namespace platform::win32
