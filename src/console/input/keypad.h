// The numeric keypad's digit positions: the one table that key sources and the Alt
// composition share.
#pragma once

#include <cstdint>

#include "console/input/key_event.h"

namespace console {

// The PC scan code of each keypad digit 0..9 (with Num Lock off the same keys are Insert,
// End, Down, Page Down, Left, the centre key, Right, Home, Up and Page Up).
inline constexpr std::uint8_t kKeypadDigitScan[10] = {
    kScanInsert, kScanEnd,   kScanDown, kScanPageDown, kScanLeft,
    kScanCenter, kScanRight, kScanHome, kScanUp,       kScanPageUp};

// The digit a keypad position stands for, or -1 for any other scan code.
constexpr int KeypadDigitOf(std::uint8_t scan_code) {
  for (int digit = 0; digit < 10; ++digit)
    if (kKeypadDigitScan[digit] == scan_code) return digit;
  return -1;
}

constexpr bool IsKeypadPosition(std::uint8_t scan_code) {
  return KeypadDigitOf(scan_code) >= 0;
}

}  // namespace console
