// Line input: one typed line with echo and the editing keys, delivered with CR LF.
#pragma once

#include "console/input/key_reader.h"
#include "console/input/line_buffer.h"
#include "console/screen/screen.h"

namespace console {

enum class LineResult {
  kLine,        // the buffer holds one line ending CR LF; position 0
  kEndOfInput,  // input ended before anything was typed; the buffer is empty
};

// Typing overwrites (no insert mode); rub-out works only at the end of the line; at most
// 254 bytes are typed. A partly typed line at the end of input is delivered as if Enter
// had followed.
LineResult EditLine(LineBuffer& line, KeyReader& keys, Screen& screen);

}  // namespace console
