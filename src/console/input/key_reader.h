// Keys of line input from keyboard events: NextKey and PollKey, with the Alt composition
// of a byte from keypad digits.
#pragma once

#include <cstdint>

#include "console/input/key_input.h"
#include "console/screen/screen.h"

namespace console {

// The extended code line input ignores, for keys it does not act on.
inline constexpr std::uint8_t kIgnoredExtendedCode = 0xFF;

// The extended code of a two-byte key, by scan code and modifiers held.
std::uint8_t ExtendedCode(std::uint8_t scan_code, std::uint16_t modifiers);

class KeyReader {
 public:
  // `output`, if given, has its held bytes delivered before every wait for input.
  explicit KeyReader(KeyInput& input, Screen* output = nullptr) : input_(&input), output_(output) {}

  // True when a key is available; consumes the input events that yield none.
  bool PollKey();
  // Waits for the next key. A two-byte key is returned as 0, then its extended code on
  // the next call. Returns false at the end of input.
  bool NextKey(std::uint8_t& key);

 private:
  KeyInput* input_;
  Screen* output_;
  std::uint8_t pending_key_ = 0;  // 0 = none
  bool pending_two_byte_ = false;
  bool extended_pending_ = false;  // a two-byte key has yielded its 0
  bool alt_composing_ = false;
  std::uint8_t composed_code_ = 0;
};

}  // namespace console
