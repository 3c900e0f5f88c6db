/*
 * Turns scripted keys into KeyEvent records in a fixed array and hands them out in order. The key
 * helpers end in Add, which merges the held modifiers into the record, and Add and Push both store
 * through Append, where the capacity is checked. size_ marks where the next record goes and next_
 * the one to hand out, so adding and taking can be interleaved.
 */
#include "support/scripted_key_input.h"

#include <stdexcept>
#include <string>

#include "console/input/keypad.h"

namespace console {
namespace {

// Left and right variants share one virtual key; the enhanced flag from EnhancedFlagOf and the
// modifier bit tell them apart.
std::uint8_t VirtualKeyOf(KeyModifier modifier) {
  switch (modifier) {
    case kLeftAlt:
    case kRightAlt:
      return kVkAlt;
    case kLeftCtrl:
    case kRightCtrl:
      return kVkControl;
    case kShift:
      return kVkShift;
    default:
      return kVkOther;
  }
}

// The keys on the right of the keyboard carry the enhanced-key flag.
std::uint16_t EnhancedFlagOf(KeyModifier modifier) {
  return (modifier == kRightAlt || modifier == kRightCtrl) ? std::uint16_t{kEnhancedKey}
                                                           : std::uint16_t{0};
}

// Out of the way of Push, which the fuzzers call for every key: small enough to be inlined.
[[noreturn]] __attribute__((noinline, cold)) void ThrowFull(std::size_t capacity) {
  throw std::length_error("scripted key queue full: more than " + std::to_string(capacity) +
                          " events");
}

}  // namespace

std::uint8_t KeypadScanCode(int digit) {
  // The range check guards the table index: 10 or -1 gives kScanNone.
  return (digit >= 0 && digit <= 9) ? kKeypadDigitScan[digit] : std::uint8_t{kScanNone};
}

ScriptedKeyInput::ScriptedKeyInput(std::size_t capacity)
    : capacity_(capacity), events_(new KeyEvent[capacity]) {}

bool ScriptedKeyInput::TakeEvent(KeyEvent& event) {
  // At the end of the script the caller's event stays untouched.
  if (next_ >= size_) return false;
  event = events_[next_++];
  return true;
}

inline __attribute__((always_inline)) void ScriptedKeyInput::Append(const KeyEvent& event) {
  // Checked before the write, so a full store keeps its records: with capacity 2 the third call
  // throws.
  if (size_ >= capacity_) ThrowFull(capacity_);
  events_[size_++] = event;
}

ScriptedKeyInput& ScriptedKeyInput::Push(const KeyEvent& event) {
  Append(event);
  return *this;
}

// Inlined, with Append in it: the helpers below each take one call per key, not three.
inline __attribute__((always_inline)) ScriptedKeyInput& ScriptedKeyInput::Add(
    bool pressed, std::uint8_t virtual_key, std::uint8_t scan_code, std::uint8_t character,
    std::uint16_t extra_modifiers) {
  Append(KeyEvent{pressed, virtual_key, scan_code, character,
                  static_cast<std::uint16_t>(held_ | extra_modifiers)});
  return *this;
}

ScriptedKeyInput& ScriptedKeyInput::Byte(std::uint8_t character, std::uint8_t scan_code) {
  return Add(true, kVkOther, scan_code, character, 0);
}

ScriptedKeyInput& ScriptedKeyInput::Enter() {
  return Byte(13, kScanEnter);
}

ScriptedKeyInput& ScriptedKeyInput::Text(std::string_view bytes) {
  // One record per byte, so a multi-byte character becomes several events.
  for (const char c : bytes) Byte(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedKeyInput& ScriptedKeyInput::TwoByte(std::uint8_t scan_code) {
  return Add(true, kVkOther, scan_code, 0, 0);
}

ScriptedKeyInput& ScriptedKeyInput::FunctionKey(int number) {
  if (number == 11) return TwoByte(kScanF11);
  if (number == 12) return TwoByte(kScanF12);
  // F1 to F10 have consecutive scan codes: 10 gives kScanF1 + 9.
  return TwoByte(static_cast<std::uint8_t>(kScanF1 + number - 1));
}

ScriptedKeyInput& ScriptedKeyInput::CursorKey(std::uint8_t scan_code) {
  return Add(true, kVkOther, scan_code, 0, kEnhancedKey);
}

ScriptedKeyInput& ScriptedKeyInput::KeypadEnter() {
  return Add(true, kVkOther, kScanEnter, 13, kEnhancedKey);
}

ScriptedKeyInput& ScriptedKeyInput::KeypadSlash() {
  return Add(true, kVkOther, kScanSlash, '/', kEnhancedKey);
}

ScriptedKeyInput& ScriptedKeyInput::KeypadDigit(int digit) {
  return Add(true, kVkOther, KeypadScanCode(digit), static_cast<std::uint8_t>('0' + digit), 0);
}

ScriptedKeyInput& ScriptedKeyInput::Hold(KeyModifier modifier) {
  // Set before Add, so the modifier's own press record already carries its bit.
  held_ |= modifier;
  return Add(true, VirtualKeyOf(modifier), kScanNone, 0, EnhancedFlagOf(modifier));
}

ScriptedKeyInput& ScriptedKeyInput::Release(KeyModifier modifier) {
  // Cleared before Add, so the release record no longer shows this modifier, while others still
  // held stay in it.
  held_ &= static_cast<std::uint16_t>(~modifier);
  return Add(false, VirtualKeyOf(modifier), kScanNone, 0, EnhancedFlagOf(modifier));
}

ScriptedKeyInput& ScriptedKeyInput::KeyUp(std::uint8_t character, std::uint8_t scan_code) {
  return Add(false, kVkOther, scan_code, character, 0);
}

void ScriptedKeyInput::Clear() {
  size_ = 0;
  next_ = 0;
  held_ = 0;
}

}  // namespace console
