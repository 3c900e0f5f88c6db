// The console layer: owns standard output and input for the whole run.
//
// Output collects in a 256-byte buffer that FlushToScreen places on the screen; input
// arrives one edited line at a time in a 256-byte line buffer that EditLine refills.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/key_input.h"
#include "console/input/key_reader.h"
#include "console/input/line_buffer.h"
#include "console/input/line_editor.h"
#include "console/screen/screen.h"
#include "platform/flushing_buffer.h"

namespace console {

// Full, it is placed on the screen before more bytes are taken.
using OutputBuffer = platform::FlushingBuffer<256>;

// Start-up binding: from now on standard output goes to `screen`, keys come from `keys`.
// Clears the key state and both buffers.
void BindConsole(Screen& screen, KeyInput& keys);

// Clears the console window; the cursor goes to its top-left cell.
void ClrScr();
// Places the pending output bytes at the cursor; the buffer is empty afterwards.
void FlushToScreen();
// Hands on what a plain stream holds back of the placed bytes.
void DeliverHeldOutput();
// Refills the line buffer with one typed line plus CR LF.
LineResult EditLine();

OutputBuffer& ConsoleOutput();
LineBuffer& ConsoleInputLine();

}  // namespace console
