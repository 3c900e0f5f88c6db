// The text operations of the dialogue: texts, Reals and line ends out; numbers in.
//
// Writes collect in the console's output buffer and reach the screen at the end of every
// write statement (WriteLineEnd, EndWrite). Reads take tokens from the current typed line,
// asking for a new line whenever it is used up. A malformed number leaves
// PendingConsoleResult = 106; end of input where a number is expected leaves 100.
#pragma once

#include <cstdint>
#include <string_view>

#include "real.h"

namespace console {

void WriteText(std::string_view text);
void WriteReal(Real value);
void WriteLineEnd();
void EndWrite();

std::int32_t ReadInteger();
Extended ReadReal();
// Discards the rest of the current line with its line end; when the line is used up,
// waits for a whole new line first.
void EndReadLine();

}  // namespace console
