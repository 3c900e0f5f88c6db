/*
 * Turns keyboard events into the one-byte and two-byte keys of line input. PollKey takes events
 * until one yields a key and parks it in pending_key_; NextKey hands it out and clears it, waiting
 * when there is none. While a key is parked, further polls take no events.
 */
#include "console/input/key_reader.h"

#include "console/control_bytes.h"
#include "console/input/keypad.h"

namespace console {
namespace {

bool IsModifierKey(std::uint8_t vk) {
  return vk == kVkShift || vk == kVkControl || vk == kVkAlt || vk == kVkCapsLock ||
         vk == kVkNumLock || vk == kVkScrollLock;
}

}  // namespace

// Never returns 0: PollKey stores the result in pending_key_, where 0 means no key.
std::uint8_t ExtendedCode(std::uint8_t scan_code, std::uint16_t modifiers) {
  const bool alt = modifiers & kAnyAlt, ctrl = modifiers & kAnyCtrl;
  switch (scan_code) {
    case kScanEnter:
      return alt ? kIgnoredExtendedCode : std::uint8_t{kScanEnter};
    case kScanSlash:
    case kScanHome:
    case kScanLeft:
    case kScanRight:
    case kScanEnd:
      return (alt || ctrl) ? kIgnoredExtendedCode : scan_code;
    default:
      // Every other key keeps a code of its own, which line input ignores.
      return scan_code != 0 ? scan_code : kIgnoredExtendedCode;
  }
}

bool KeyReader::PollKey() {
  if (pending_key_ != 0) return true;
  KeyEvent event;
  while (input_->TakeEvent(event)) {
    if (!event.pressed) {
      if (event.virtual_key == kVkAlt && alt_composing_ && composed_code_ != 0) {
        pending_key_ = composed_code_;
        pending_two_byte_ = false;
        alt_composing_ = false;
        composed_code_ = 0;
        return true;
      }
      continue;
    }
    // Without this, a modifier pressed alone with no character would become a two-byte key below.
    if (IsModifierKey(event.virtual_key)) continue;
    if ((event.modifiers & kAnyAlt) != 0) {
      const int digit = KeypadDigitOf(event.scan_code);
      if (digit >= 0) {
        alt_composing_ = true;
        // Wraps to a byte: digits 3, 2, 1 give 3, 32, then 321 % 256 = 65, delivered when Alt is
        // released.
        composed_code_ = static_cast<std::uint8_t>((composed_code_ * 10 + digit) % 256);
        continue;
      }
    }
    // Right Alt alone does not force a two-byte key, so a character typed with it stays a byte.
    if (event.character == 0 || (event.modifiers & kEnhancedKey) != 0 ||
        (event.modifiers & kLeftAlt) != 0) {
      pending_two_byte_ = true;
      pending_key_ = ExtendedCode(event.scan_code, event.modifiers);
    } else if (event.character == kTab && (event.modifiers & kShift) != 0) {
      pending_two_byte_ = true;
      pending_key_ = kScanTab;
    } else {
      pending_two_byte_ = false;
      pending_key_ = event.character;
    }
    return true;
  }
  return false;
}

bool KeyReader::NextKey(std::uint8_t& key) {
  if (extended_pending_) {
    extended_pending_ = false;
    key = pending_key_;
    pending_key_ = 0;
    return true;
  }
  // A wait can end with events that yield no key, hence the loop.
  while (!PollKey()) {
    // The prompt is out before a wait; where the answer is there already, there is no
    // wait, and the output stays held for one write with what follows.
    if (output_ != nullptr && !input_->InputArrivedAlready()) output_->DeliverHeld();
    if (!input_->WaitForEvents()) return false;
  }
  if (pending_two_byte_) {
    // The code stays in pending_key_, so PollKey remains true between the two calls.
    extended_pending_ = true;
    key = 0;
  } else {
    key = pending_key_;
    pending_key_ = 0;
  }
  return true;
}

}  // namespace console
