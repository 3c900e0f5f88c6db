// Keyboard events from a script: a queue of key records given in advance, with helpers
// that build the records a console reports for ordinary keys, two-byte keys, the cursor
// block, key releases and held modifiers. Used by tests, benchmarks and fuzzers.
//
// The store is reserved at construction; scripting and taking events never allocate.
// A script longer than the store throws std::length_error when the event that does not
// fit is added: a test or fuzzer never runs on a script that silently lost keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "console/input/key_input.h"

namespace console {

class ScriptedKeyInput final : public KeyInput {
 public:
  static constexpr std::size_t kDefaultCapacity = 4096;

  explicit ScriptedKeyInput(std::size_t capacity = kDefaultCapacity);

  bool TakeEvent(KeyEvent& event) override;
  // False once every scripted event has been taken: the end of input.
  bool WaitForEvents() override { return next_ < size_; }

  // Appends one record as it is; the modifiers held by Hold() are not added. It and every
  // helper below throw std::length_error once the store is full.
  ScriptedKeyInput& Push(const KeyEvent& event);

  // The press of a key that gives a character byte (scan code 0 when not given).
  ScriptedKeyInput& Byte(std::uint8_t character, std::uint8_t scan_code = kScanNone);
  ScriptedKeyInput& Text(std::string_view bytes);
  // The main Enter key: character 13.
  ScriptedKeyInput& Enter();
  // A key that gives no character (function keys): a two-byte key by its scan code.
  ScriptedKeyInput& TwoByte(std::uint8_t scan_code);
  // F1..F12 (F11 and F12 do not follow F10's scan code).
  ScriptedKeyInput& FunctionKey(int number);
  // A key of the separate cursor and editing block (Home, End, arrows, Insert, Delete, Page
  // Up/Down): no character, the enhanced-key flag.
  ScriptedKeyInput& CursorKey(std::uint8_t scan_code);
  // Enter and / of the numeric keypad: their characters, with the enhanced-key flag.
  ScriptedKeyInput& KeypadEnter();
  ScriptedKeyInput& KeypadSlash();
  // A digit key of the numeric keypad (Num Lock on), by its keypad position.
  ScriptedKeyInput& KeypadDigit(int digit);

  // The press of Shift, Ctrl or Alt (one KeyModifier bit); it stays held for the events
  // that follow until Release.
  ScriptedKeyInput& Hold(KeyModifier modifier);
  ScriptedKeyInput& Release(KeyModifier modifier);
  // The release of an ordinary key (consoles report one after each press).
  ScriptedKeyInput& KeyUp(std::uint8_t character, std::uint8_t scan_code = kScanNone);

  // Starts the script again from its first event (for benchmarks replaying one script).
  void Rewind() { next_ = 0; }
  // Drops every event and every held modifier.
  void Clear();

 private:
  // Push's work, inlined into Push and Add alike.
  void Append(const KeyEvent& event);
  ScriptedKeyInput& Add(bool pressed, std::uint8_t virtual_key, std::uint8_t scan_code,
                        std::uint8_t character, std::uint16_t extra_modifiers);

  // A fixed store, not a vector: the fuzzers script every key of every run through Push,
  // and a plain store is a fraction of a vector's cost under the sanitizers.
  std::size_t capacity_;
  std::unique_ptr<KeyEvent[]> events_;
  std::size_t size_ = 0;
  std::size_t next_ = 0;
  std::uint16_t held_ = 0;  // modifiers held by Hold()
};

// The scan code of a numeric keypad digit position (Num Lock on), e.g. 6 -> 77.
std::uint8_t KeypadScanCode(int digit);

}  // namespace console
