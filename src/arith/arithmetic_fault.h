// The exception flags of the 80-bit format's operations, and the hook that turns raised
// flags into the program's run-time error. The arithmetic names what went wrong; the
// failure layer, which defines the hook, decides what becomes of it.
#pragma once

namespace arith {

// Bits as the x87 status word places them. An operation raises at most one.
using ExceptionFlags = unsigned;
inline constexpr ExceptionFlags kNoFlags = 0;
inline constexpr ExceptionFlags kFlagInvalid = 0x01;
inline constexpr ExceptionFlags kFlagZeroDivide = 0x04;
inline constexpr ExceptionFlags kFlagOverflow = 0x08;

// Raises the run-time error that `flags` (not kNoFlags) stand for. Called directly by a
// checked operation, a routine of its own that is never inlined: the error is located at
// that operation's return point, in the frame of the routine that performed it, where the
// x87 would have trapped. Defined in failure/.
[[noreturn]] void RaiseArithmeticFault(ExceptionFlags flags);

}  // namespace arith
