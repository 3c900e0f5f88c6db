// One keyboard event as the line input sees it: what a console's input record holds.
//
// Key sources (a terminal's byte decoder, a plain byte stream, a test script) translate
// what they receive into these records; PollKey turns records into the keys of line input.
#pragma once

#include <cstdint>

namespace console {

// Modifier state of a key event.
enum KeyModifier : std::uint16_t {
  kRightAlt = 0x0001,
  kLeftAlt = 0x0002,
  kRightCtrl = 0x0004,
  kLeftCtrl = 0x0008,
  kShift = 0x0010,
  kEnhancedKey = 0x0100,  // separate cursor/editing block, keypad Enter and keypad /
};
inline constexpr std::uint16_t kAnyAlt = kLeftAlt | kRightAlt;
inline constexpr std::uint16_t kAnyCtrl = kLeftCtrl | kRightCtrl;

// Virtual keys that line input must recognise by themselves.
enum VirtualKey : std::uint8_t {
  kVkOther = 0,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkAlt = 0x12,
  kVkCapsLock = 0x14,
  kVkNumLock = 0x90,
  kVkScrollLock = 0x91,
};

// PC keyboard scan codes: those that line input acts on, and those of keys that only need
// to be told apart from them.
enum ScanCode : std::uint8_t {
  kScanNone = 0,
  kScanEscape = 1,
  kScanBackspace = 14,
  kScanTab = 15,
  kScanEnter = 28,
  kScanSlash = 53,
  kScanKeypadStar = 55,
  kScanF1 = 59,  // F1..F10 are 59..68
  kScanKeypadMinus = 74,
  kScanKeypadPlus = 78,
  kScanHome = 71,      // keypad 7
  kScanUp = 72,        // keypad 8
  kScanPageUp = 73,    // keypad 9
  kScanLeft = 75,      // keypad 4
  kScanCenter = 76,    // keypad 5
  kScanRight = 77,     // keypad 6
  kScanEnd = 79,       // keypad 1
  kScanDown = 80,      // keypad 2
  kScanPageDown = 81,  // keypad 3
  kScanInsert = 82,    // keypad 0
  kScanDelete = 83,    // keypad .
  kScanF11 = 87,
  kScanF12 = 88,
};

struct KeyEvent {
  bool pressed = true;  // false: a key release
  std::uint8_t virtual_key = kVkOther;
  std::uint8_t scan_code = kScanNone;
  std::uint8_t character = 0;   // code page 866 byte; 0 when the key gives none
  std::uint16_t modifiers = 0;  // KeyModifier bits held

  static KeyEvent Byte(std::uint8_t b) { return KeyEvent{true, kVkOther, kScanNone, b, 0}; }
};

}  // namespace console
