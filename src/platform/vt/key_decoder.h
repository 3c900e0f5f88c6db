// Keyboard events from the bytes a terminal sends: a pure decoder, the time given from outside.
//
// Understood, from any terminal:
//   plain bytes           one-byte keys with their byte; CR is Enter, DEL (127) and BS (8)
//                         are Backspace whatever the erase character is, NUL is ignored
//   UTF-8 characters      the code page 866 byte where the code page has the character;
//                         others, and invalid UTF-8, are ignored (in a locale charset
//                         other than UTF-8: its bytes, through SetSingleByteInput's table)
//   ESC alone             Esc, once kEscapeTimeoutMs have passed without a further byte
//   ESC <key>             the key with Left Alt held (ESC ESC [ … for Alt with a sequence)
//   CSI A B C D H F E     Up Down Right Left Home End keypad-5, with `;mods` as in CSI 1;5D
//   SS3 A B C D H F E     the same keys in cursor-key application mode
//   CSI n ~               1/7 Home, 2 Insert, 3 Delete, 4/8 End, 5 PgUp, 6 PgDn, 11.. F-keys
//   CSI P Q R S, SS3 P..S F1..F4; CSI Z Shift+Tab
//   SS3 M, SS3 o, SS3 j..y application keypad: Enter, /, * + , - . and the digits
//   CSI 27;mods;code ~    xterm's modifyOtherKeys form of a key with modifiers
// and from terminals with the progressive keyboard enhancement:
//   CSI code[:alt] ; mods[:event] ; text u, and the legacy forms above with `:event`:
//                         presses, repeats and releases, modifier keys on their own,
//                         keypad keys by position. Only then does Alt with a keypad
//                         position keep its scan code (the Alt composition needs the Alt
//                         release); otherwise such keys become ignored keys.
// Answers to the start-up queries (CSI ? flags u, CSI ? … c) are noted, never typed.
// Any other or unterminated sequence is swallowed whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/key_event.h"

namespace platform::vt {

class KeyDecoder {
 public:
  static constexpr std::uint64_t kEscapeTimeoutMs = 50;

  KeyDecoder() = default;

  // Typed bytes beyond ASCII in a locale charset other than UTF-8: `table` gives the code
  // page 866 byte of each (0: ignored). Null (the default) for UTF-8.
  void SetSingleByteInput(const std::uint8_t* table) { single_byte_input_ = table; }

  // With the enhanced keyboard the terminal reports releases, so the Alt composition works.
  void SetEnhancedKeyboard(bool on) { enhanced_ = on; }
  bool EnhancedKeyboard() const { return enhanced_; }

  // Decodes bytes that arrived at `now_ms`. A sequence left incomplete waits for more bytes
  // or for its time to run out.
  void Feed(const std::uint8_t* bytes, std::size_t count, std::uint64_t now_ms);
  // Settles an incomplete sequence whose time has run out (a lone Esc becomes Esc).
  void Tick(std::uint64_t now_ms);
  // When Tick must next be called if no byte arrives; false when nothing waits.
  bool Deadline(std::uint64_t& at_ms) const;
  // Before a wait for more bytes: false when nothing waits (wait without a limit).
  // Otherwise reads `clock`, settles what is due at that time (as Tick) and gives the
  // milliseconds left before the next Tick in wait_ms, 0 when a sequence has just settled.
  bool TimeToWait(std::uint64_t (*clock)(), std::uint64_t& wait_ms);

  bool HasEvents() const { return event_count_ > 0; }
  bool TakeEvent(console::KeyEvent& event);

  // What the terminal answered to the start-up queries.
  bool KeyboardFlagsAnswered() const { return keyboard_flags_answered_; }
  bool DeviceAttributesAnswered() const { return device_attributes_answered_; }

 private:
  static constexpr std::size_t kMaxPending = 64;
  static constexpr std::size_t kMaxEvents = 256;
  struct Csi;

  // Decodes one key from data[0..size); returns the bytes it takes, 0 when incomplete.
  // `extra` modifiers are added to what is decoded (Alt for an ESC prefix).
  std::size_t DecodeOne(const std::uint8_t* data, std::size_t size, bool final_chance,
                        std::uint16_t extra);
  std::size_t DecodeEscape(const std::uint8_t* data, std::size_t size, bool final_chance,
                           std::uint16_t extra);
  std::size_t DecodeUtf8(const std::uint8_t* data, std::size_t size, bool final_chance,
                         std::uint16_t extra);
  void DecodeCsi(const Csi& csi, std::uint16_t extra);
  void DecodeSs3(std::uint8_t final_byte, std::uint16_t mods_param, std::uint16_t extra);
  void DecodeEnhancedKey(std::uint32_t code, std::uint16_t mods_param, int event_type,
                         std::uint32_t text, std::uint16_t extra);
  void Drain(bool final_chance);
  void Emit(console::KeyEvent event);
  std::uint16_t Modifiers(std::uint16_t mods_param) const;

  const std::uint8_t* single_byte_input_ = nullptr;
  bool enhanced_ = false;
  bool left_alt_down_ = false, right_alt_down_ = false;
  bool right_ctrl_down_ = false, left_ctrl_down_ = false;
  bool keyboard_flags_answered_ = false;
  bool device_attributes_answered_ = false;

  std::uint8_t pending_[kMaxPending];
  std::size_t pending_size_ = 0;
  bool discarding_ = false;  // an overlong sequence: drop bytes up to its final byte
  std::uint64_t pending_since_ = 0;

  console::KeyEvent events_[kMaxEvents];
  std::size_t event_head_ = 0, event_count_ = 0;
};

}  // namespace platform::vt
