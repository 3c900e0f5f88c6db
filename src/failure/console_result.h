// The result of the last console operation, shared by the console and failure layers.
#pragma once

#include <cstdint>

// 0: the last console operation succeeded; otherwise the run-time error number it left.
// While it is not 0, the text writes, line ends, flushes and reads of every text stream
// do nothing.
extern std::uint16_t PendingConsoleResult;

// Run-time error numbers left by console operations.
inline constexpr std::uint16_t kErrorEndOfInput = 100;  // input ended where a number was expected
inline constexpr std::uint16_t kErrorWriteFailed = 101;
inline constexpr std::uint16_t kErrorMalformedNumber = 106;
