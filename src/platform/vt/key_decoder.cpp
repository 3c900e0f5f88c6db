#include "platform/vt/key_decoder.h"

#include <cstring>

#include "console/control_bytes.h"
#include "console/cp866.h"
#include "console/input/keypad.h"

namespace platform::vt {

using namespace console;

namespace {

// Functional key codes of the progressive keyboard enhancement.
constexpr std::uint32_t kKeyEscape = kEscape, kKeyEnter = kCarriageReturn, kKeyTab = kTab,
                        kKeyBackspace = kDelete;
constexpr std::uint32_t kKeyCapsLock = 57358, kKeyScrollLock = 57359, kKeyNumLock = 57360;
constexpr std::uint32_t kKeyKeypad0 = 57399;  // ..57408 keypad 9
// Keypad . / * - + follow one another from 57409 to 57413.
constexpr std::uint32_t kKeyKeypadDecimal = 57409, kKeyKeypadDivide = 57410, kKeyKeypadAdd = 57413,
                        kKeyKeypadEnter = 57414;
constexpr std::uint32_t kKeyKeypadLeft = 57417;  // ..57427: the keypad with Num Lock off
constexpr std::uint32_t kKeyLeftShift = 57441, kKeyLeftControl = 57442, kKeyLeftAlt = 57443,
                        kKeyRightShift = 57447, kKeyRightControl = 57448, kKeyRightAlt = 57449,
                        kKeyIsoLevel3Shift = 57453;
constexpr std::uint32_t kFirstPrivateUseKey = 57344;

// Modifier bits of a `mods` parameter, which is 1 + these bits.
constexpr unsigned kModShift = 1, kModAlt = 2, kModCtrl = 4;

// Event types of the enhanced keyboard.
constexpr int kEventRelease = 3;

// Functional keys of the enhanced keyboard that stand for one fixed key event.
struct FunctionalKey {
  std::uint32_t code;
  std::uint8_t virtual_key;
  std::uint8_t scan;
  std::uint8_t character;
  std::uint16_t flags;
};
constexpr FunctionalKey kFunctionalKeys[] = {
    {kKeyLeftShift, kVkShift, kScanNone, 0, 0},
    {kKeyRightShift, kVkShift, kScanNone, 0, 0},
    {kKeyCapsLock, kVkCapsLock, kScanNone, 0, 0},
    {kKeyNumLock, kVkNumLock, kScanNone, 0, 0},
    {kKeyScrollLock, kVkScrollLock, kScanNone, 0, 0},
    {kKeyEscape, kVkOther, kScanEscape, kEscape, 0},
    {kKeyEnter, kVkOther, kScanEnter, kCarriageReturn, 0},
    {kKeyTab, kVkOther, kScanTab, kTab, 0},
    {kKeyBackspace, kVkOther, kScanBackspace, kBackspace, 0},
    {kKeyKeypadDivide, kVkOther, kScanSlash, '/', kEnhancedKey},
    {kKeyKeypadEnter, kVkOther, kScanEnter, kCarriageReturn, kEnhancedKey},
};

// The code page 866 byte for a typed character, or 0 when it has none.
std::uint8_t CharacterOf(std::uint32_t code_point) {
  if (code_point < 0x80) return static_cast<std::uint8_t>(code_point);
  const int b = Cp866FromUnicode(static_cast<char32_t>(code_point));
  return b >= 0x80 ? static_cast<std::uint8_t>(b) : 0;
}

KeyEvent Key(std::uint8_t scan, std::uint8_t character, std::uint16_t modifiers) {
  return KeyEvent{true, kVkOther, scan, character, modifiers};
}

// A key of the legacy escape sequences, named by its final byte: scan code, character,
// whether it belongs to the separate cursor block.
struct NamedKey {
  std::uint8_t scan = 0;
  std::uint8_t character = 0;
  bool enhanced = false;
  bool known = false;
};

constexpr NamedKey CursorBlock(std::uint8_t scan) {
  return {scan, 0, true, true};
}
constexpr NamedKey Plain(std::uint8_t scan) {
  return {scan, 0, false, true};
}

// CSI <final> and SS3 <final> keys by their final byte.
struct FinalByteKey {
  std::uint8_t final_byte;
  NamedKey key;
};
constexpr FinalByteKey kKeysByFinal[] = {
    {'A', CursorBlock(kScanUp)},   {'B', CursorBlock(kScanDown)}, {'C', CursorBlock(kScanRight)},
    {'D', CursorBlock(kScanLeft)}, {'H', CursorBlock(kScanHome)}, {'F', CursorBlock(kScanEnd)},
    {'E', Plain(kScanCenter)},     {'P', Plain(kScanF1)},         {'Q', Plain(kScanF1 + 1)},
    {'R', Plain(kScanF1 + 2)},     {'S', Plain(kScanF1 + 3)},
};

NamedKey CursorKeyByFinal(std::uint8_t final_byte) {
  for (const FinalByteKey& k : kKeysByFinal)
    if (k.final_byte == final_byte) return k.key;
  return {};
}

// CSI n ~ keys by n; the gaps, F13 and beyond, paste brackets and the like are nothing.
constexpr NamedKey kTildeKeys[] = {
    {},
    CursorBlock(kScanHome),  // 1
    CursorBlock(kScanInsert),
    CursorBlock(kScanDelete),
    CursorBlock(kScanEnd),
    CursorBlock(kScanPageUp),
    CursorBlock(kScanPageDown),
    CursorBlock(kScanHome),  // 7
    CursorBlock(kScanEnd),
    {},
    {},
    Plain(kScanF1),  // 11: F1..F5
    Plain(kScanF1 + 1),
    Plain(kScanF1 + 2),
    Plain(kScanF1 + 3),
    Plain(kScanF1 + 4),
    {},
    Plain(kScanF1 + 5),  // 17: F6..F10
    Plain(kScanF1 + 6),
    Plain(kScanF1 + 7),
    Plain(kScanF1 + 8),
    Plain(kScanF1 + 9),
    {},
    Plain(kScanF11),  // 23
    Plain(kScanF12),
};
constexpr std::uint32_t kTildeKeypadCenter = 57427;  // keypad 5 with Num Lock off

NamedKey TildeKey(std::uint32_t number) {
  if (number < sizeof kTildeKeys / sizeof kTildeKeys[0]) return kTildeKeys[number];
  return number == kTildeKeypadCenter ? Plain(kScanCenter) : NamedKey{};
}

// The application keypad (SS3 j..y, M, o, X).
constexpr FinalByteKey kApplicationKeypad[] = {
    {'M', {kScanEnter, kCarriageReturn, true, true}}, {'o', {kScanSlash, '/', true, true}},
    {'j', {kScanKeypadStar, '*', false, true}},       {'k', {kScanKeypadPlus, '+', false, true}},
    {'m', {kScanKeypadMinus, '-', false, true}},      {'l', {kScanDelete, ',', false, true}},
    {'n', {kScanDelete, '.', false, true}},           {'X', {kScanNone, '=', false, true}},
};

NamedKey ApplicationKeypadKey(std::uint8_t final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') {
    const int digit = final_byte - 'p';
    return {kKeypadDigitScan[digit], static_cast<std::uint8_t>('0' + digit), false, true};
  }
  for (const FinalByteKey& k : kApplicationKeypad)
    if (k.final_byte == final_byte) return k.key;
  return CursorKeyByFinal(final_byte);
}

}  // namespace

// A control sequence CSI [marker] params [intermediates] final, split into numbers.
struct KeyDecoder::Csi {
  static constexpr int kMaxParams = 4, kMaxSub = 3;
  std::uint8_t marker = 0;  // < = > ? or 0
  bool intermediates = false;
  std::uint8_t final_byte = 0;
  std::uint32_t params[kMaxParams][kMaxSub] = {};

  std::uint32_t At(int param, int sub = 0) const { return params[param][sub]; }

  void Parse(const std::uint8_t* body, std::size_t size) {
    std::size_t i = 0;
    if (size > 0 && body[0] >= '<' && body[0] <= '?') marker = body[i++];
    int param = 0, sub = 0;
    for (; i < size; ++i) {
      const std::uint8_t c = body[i];
      if (c >= '0' && c <= '9') {
        if (param < kMaxParams && sub < kMaxSub) {
          std::uint32_t& value = params[param][sub];
          if (value < 10'000'000) value = value * 10 + (c - '0');
        }
      } else if (c == ';') {
        ++param;
        sub = 0;
      } else if (c == ':') {
        ++sub;
      } else if (c >= 0x20 && c <= 0x2F) {
        intermediates = true;
      }
    }
  }
};

void KeyDecoder::Feed(const std::uint8_t* bytes, std::size_t count, std::uint64_t now_ms) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    Tick(now_ms);  // what waited too long is settled before the new byte is read
    if (discarding_) {
      pending_since_ = now_ms;
      if (b >= 0x20 && b <= 0x3F) continue;
      discarding_ = false;
      if (b >= 0x40 && b <= 0x7E) continue;  // the overlong sequence's final byte
    }
    pending_[pending_size_++] = b;
    Drain(false);
    if (pending_size_ == kMaxPending) {
      // No key is this long: drop it, and the rest of it as it comes.
      pending_size_ = 0;
      discarding_ = true;
    }
    pending_since_ = now_ms;
  }
}

void KeyDecoder::Tick(std::uint64_t now_ms) {
  if ((pending_size_ == 0 && !discarding_) || now_ms - pending_since_ < kEscapeTimeoutMs) return;
  discarding_ = false;
  Drain(true);
}

bool KeyDecoder::Deadline(std::uint64_t& at_ms) const {
  if (pending_size_ == 0 && !discarding_) return false;
  at_ms = pending_since_ + kEscapeTimeoutMs;
  return true;
}

bool KeyDecoder::TimeToWait(std::uint64_t (*clock)(), std::uint64_t& wait_ms) {
  std::uint64_t deadline = 0;
  if (!Deadline(deadline)) return false;
  const std::uint64_t now = clock();
  if (now >= deadline) {
    Tick(now);
    wait_ms = 0;
  } else {
    wait_ms = deadline - now;
  }
  return true;
}

bool KeyDecoder::TakeEvent(KeyEvent& event) {
  if (event_count_ == 0) return false;
  event = events_[event_head_];
  event_head_ = (event_head_ + 1) % kMaxEvents;
  --event_count_;
  return true;
}

void KeyDecoder::Drain(bool final_chance) {
  while (pending_size_ > 0) {
    std::size_t used = DecodeOne(pending_, pending_size_, final_chance, 0);
    if (used == 0) {
      if (!final_chance) return;
      used = pending_size_;  // cannot happen: the final chance settles everything
    }
    std::memmove(pending_, pending_ + used, pending_size_ - used);
    pending_size_ -= used;
  }
}

void KeyDecoder::Emit(KeyEvent event) {
  // Without release events an Alt composition could never end: Alt with a keypad
  // position is then a key that line input ignores.
  if (!enhanced_ && (event.modifiers & kAnyAlt) != 0 && IsKeypadPosition(event.scan_code)) {
    event.scan_code = kScanNone;
    event.character = 0;
  }
  if (event_count_ == kMaxEvents) return;
  events_[(event_head_ + event_count_) % kMaxEvents] = event;
  ++event_count_;
}

std::uint16_t KeyDecoder::Modifiers(std::uint16_t mods_param) const {
  if (mods_param <= 1) return 0;
  const unsigned bits = mods_param - 1u;
  std::uint16_t modifiers = 0;
  if (bits & kModShift) modifiers |= kShift;
  if (bits & kModAlt) modifiers |= (right_alt_down_ && !left_alt_down_) ? kRightAlt : kLeftAlt;
  if (bits & kModCtrl) modifiers |= (right_ctrl_down_ && !left_ctrl_down_) ? kRightCtrl : kLeftCtrl;
  return modifiers;
}

std::size_t KeyDecoder::DecodeOne(const std::uint8_t* data, std::size_t size, bool final_chance,
                                  std::uint16_t extra) {
  const std::uint8_t b = data[0];
  if (b == kEscape) return DecodeEscape(data, size, final_chance, extra);
  if (b >= 0x80 && single_byte_input_ != nullptr) {
    if (single_byte_input_[b] != 0) {
      KeyEvent key = KeyEvent::Byte(single_byte_input_[b]);
      key.modifiers = extra;
      Emit(key);
    }
    return 1;
  }
  if (b >= 0x80) return DecodeUtf8(data, size, final_chance, extra);
  if (b == kCarriageReturn) {
    Emit(Key(kScanEnter, kCarriageReturn, extra));
  } else if (b == kDelete || b == kBackspace) {
    // Terminals send DEL or BS for Backspace, whatever the erase character says.
    Emit(Key(kScanBackspace, kBackspace, extra));
  } else if (b == kTab) {
    Emit(Key(kScanTab, kTab, extra));
  } else if (b != 0) {
    KeyEvent key = KeyEvent::Byte(b);
    key.modifiers = extra;
    Emit(key);
  }
  return 1;
}

std::size_t KeyDecoder::DecodeEscape(const std::uint8_t* data, std::size_t size, bool final_chance,
                                     std::uint16_t extra) {
  if (size == 1) {
    if (!final_chance) return 0;
    Emit(Key(kScanEscape, kEscape, extra));
    return 1;
  }
  const std::uint8_t introducer = data[1];
  if (introducer == '[' || introducer == 'O') {
    for (std::size_t i = 2; i < size; ++i) {
      const std::uint8_t c = data[i];
      if (c >= 0x40 && c <= 0x7E) {
        if (introducer == '[') {
          Csi csi;
          csi.final_byte = c;
          csi.Parse(data + 2, i - 2);
          DecodeCsi(csi, extra);
        } else {
          // Modifiers, where a terminal sends them here: SS3 1;5D or SS3 5D.
          Csi params;
          params.Parse(data + 2, i - 2);
          DecodeSs3(c, static_cast<std::uint16_t>(params.At(1) != 0 ? params.At(1) : params.At(0)),
                    extra);
        }
        return i + 1;
      }
      if (c < 0x20 || c > 0x3F) return i;  // broken off: swallow what came so far
    }
    return final_chance ? size : 0;
  }
  if (introducer == kEscape) {
    // ESC ESC [ … is a sequence with Alt; otherwise the first ESC is Esc by itself.
    if (size == 2 && !final_chance) return 0;
    if (size > 2 && (data[2] == '[' || data[2] == 'O')) {
      const std::size_t used = DecodeEscape(data + 1, size - 1, final_chance, extra | kLeftAlt);
      return used == 0 ? 0 : used + 1;
    }
    Emit(Key(kScanEscape, kEscape, extra));
    return 1;
  }
  const std::size_t used = DecodeOne(data + 1, size - 1, final_chance, extra | kLeftAlt);
  return used == 0 ? 0 : used + 1;
}

std::size_t KeyDecoder::DecodeUtf8(const std::uint8_t* data, std::size_t size, bool final_chance,
                                   std::uint16_t extra) {
  const std::uint8_t lead = data[0];
  const std::size_t length = (lead >= 0xC2 && lead <= 0xDF)   ? 2
                             : (lead >= 0xE0 && lead <= 0xEF) ? 3
                             : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                              : 0;
  if (length == 0) return 1;  // a stray continuation byte or an impossible lead: ignored
  for (std::size_t i = 1; i < length && i < size; ++i)
    if ((data[i] & 0xC0) != 0x80) return i;  // broken off: ignored up to the next lead
  if (size < length) return final_chance ? size : 0;
  std::uint32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (data[i] & 0x3F);
  const bool overlong =
      (length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000);
  const bool invalid =
      overlong || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF);
  const std::uint8_t character = invalid ? 0 : CharacterOf(code_point);
  if (character >= 0x80) {
    KeyEvent key = KeyEvent::Byte(character);
    key.modifiers = extra;
    Emit(key);
  }
  return length;
}

void KeyDecoder::DecodeCsi(const Csi& csi, std::uint16_t extra) {
  if (csi.marker != 0) {
    // Answers of the terminal: noted, never keys.
    if (csi.marker == '?' && csi.final_byte == 'u') keyboard_flags_answered_ = true;
    if (csi.marker == '?' && csi.final_byte == 'c') device_attributes_answered_ = true;
    return;
  }
  if (csi.intermediates) return;
  const auto mods = static_cast<std::uint16_t>(csi.At(1));
  const int event_type = static_cast<int>(csi.At(1, 1));
  if (csi.final_byte == 'u') {
    DecodeEnhancedKey(csi.At(0), mods, event_type, csi.At(2), extra);
    return;
  }
  NamedKey key;
  if (csi.final_byte == '~') {
    if (csi.At(0) == 27 && csi.At(2) != 0) {  // modifyOtherKeys: CSI 27 ; mods ; code ~
      DecodeEnhancedKey(csi.At(2), mods, 0, 0, extra);
      return;
    }
    key = TildeKey(csi.At(0));
  } else if (csi.final_byte == 'Z') {
    key = {kScanTab, kTab, false, true};
    extra |= kShift;
  } else {
    key = CursorKeyByFinal(csi.final_byte);
  }
  if (!key.known) return;
  KeyEvent event =
      Key(key.scan, key.character, Modifiers(mods) | extra | (key.enhanced ? kEnhancedKey : 0));
  event.pressed = event_type != kEventRelease;
  Emit(event);
}

void KeyDecoder::DecodeSs3(std::uint8_t final_byte, std::uint16_t mods_param, std::uint16_t extra) {
  const NamedKey key = ApplicationKeypadKey(final_byte);
  if (!key.known) return;
  Emit(Key(key.scan, key.character,
           Modifiers(mods_param) | extra | (key.enhanced ? kEnhancedKey : 0)));
}

void KeyDecoder::DecodeEnhancedKey(std::uint32_t code, std::uint16_t mods_param, int event_type,
                                   std::uint32_t text, std::uint16_t extra) {
  const bool pressed = event_type != kEventRelease;
  const std::uint16_t modifiers = Modifiers(mods_param) | extra;
  const unsigned bits = mods_param > 1 ? mods_param - 1u : 0u;
  KeyEvent event{pressed, kVkOther, kScanNone, 0, modifiers};

  if (code == kKeyLeftAlt || code == kKeyRightAlt || code == kKeyIsoLevel3Shift) {
    (code == kKeyLeftAlt ? left_alt_down_ : right_alt_down_) = pressed;
    event.virtual_key = kVkAlt;
    Emit(event);
    return;
  }
  if (code == kKeyLeftControl || code == kKeyRightControl) {
    (code == kKeyLeftControl ? left_ctrl_down_ : right_ctrl_down_) = pressed;
    event.virtual_key = kVkControl;
    Emit(event);
    return;
  }
  for (const FunctionalKey& key : kFunctionalKeys) {
    if (key.code != code) continue;
    event.virtual_key = key.virtual_key;
    event.scan_code = key.scan;
    event.character = key.character;
    event.modifiers |= key.flags;
    Emit(event);
    return;
  }

  // The character a key types: its text where the terminal reports one, else what the key
  // itself stands for (a control byte with Ctrl).
  const bool ctrl = (bits & kModCtrl) != 0;
  auto typed = [&](std::uint32_t fallback) -> std::uint8_t {
    if (text != 0) return CharacterOf(text);
    if ((bits & (kModCtrl | kModAlt)) != 0) return 0;
    return CharacterOf(fallback);
  };

  if (code >= kKeyKeypad0 && code <= kKeyKeypad0 + 9) {
    const std::uint32_t digit = code - kKeyKeypad0;
    event.scan_code = kKeypadDigitScan[digit];
    event.character = typed('0' + digit);
  } else if (code >= kKeyKeypadDecimal && code <= kKeyKeypadAdd) {
    static constexpr std::uint8_t kScans[] = {kScanDelete, kScanSlash, kScanKeypadStar,
                                              kScanKeypadMinus, kScanKeypadPlus};
    static constexpr char kCharacters[] = {'.', '/', '*', '-', '+'};
    event.scan_code = kScans[code - kKeyKeypadDecimal];
    event.character = typed(static_cast<std::uint32_t>(kCharacters[code - kKeyKeypadDecimal]));
  } else if (code >= kKeyKeypadLeft && code <= kKeyKeypadLeft + 10) {
    // Left Right Up Down PgUp PgDn Home End Insert Delete Begin of the keypad.
    static constexpr std::uint8_t kScans[] = {kScanLeft,   kScanRight,    kScanUp,    kScanDown,
                                              kScanPageUp, kScanPageDown, kScanHome,  kScanEnd,
                                              kScanInsert, kScanDelete,   kScanCenter};
    event.scan_code = kScans[code - kKeyKeypadLeft];
  } else if (code >= kFirstPrivateUseKey && code <= 0xF8FF) {
    // Other functional keys (F13.., media, Super, Hyper, Meta): keys line input ignores.
  } else if (ctrl && text == 0 &&
             ((code >= 'a' && code <= 'z') || (code >= '[' && code <= '_') || code == '@')) {
    event.character = static_cast<std::uint8_t>(code & 0x1F);
  } else {
    event.character = text != 0 ? CharacterOf(text) : ctrl ? 0 : CharacterOf(code);
  }
  Emit(event);
}

}  // namespace platform::vt
