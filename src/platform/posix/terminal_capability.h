// Whether the terminal named by TERM understands cursor control.
//
// A terminal that cannot position its cursor (TERM=dumb, or a terminal description
// without cursor addressing) is sent no escape sequence at all.
#pragma once

namespace console {

bool TerminalTakesCursorControl();

}  // namespace console
