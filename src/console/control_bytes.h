// The control bytes (and the space) that output placement, line input, the text reads and
// the key decoders give a meaning.
#pragma once

#include <cstdint>

namespace console {

inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;  // also what Enter types
inline constexpr std::uint8_t kCtrlS = 19;
inline constexpr std::uint8_t kCtrlY = 25;
inline constexpr std::uint8_t kCtrlZ = 26;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;  // the last byte a token never holds
inline constexpr std::uint8_t kDelete = 127;

}  // namespace console
