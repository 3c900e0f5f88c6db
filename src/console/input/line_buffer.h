// The line buffer of line input: the typed bytes, then the delivered line with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

struct LineBuffer {
  static constexpr std::size_t kCapacity = 256;
  static constexpr std::size_t kMaxTyped = 254;  // leaves room for CR LF

  std::uint8_t bytes[kCapacity] = {};
  // While typing: where the next byte goes. Once delivered: the next byte to read.
  std::size_t position = 0;
  std::size_t length = 0;

  bool UsedUp() const { return position >= length; }
};

}  // namespace console
