// Whether the terminal named by TERM understands cursor control.
//
// A terminal that cannot position its cursor is sent no escape sequence at all: TERM=dumb,
// or a terminal whose compiled terminal description (searched where the terminal database
// lives: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo,
// /usr/share/terminfo) has no cursor addressing. An unset TERM, or one without a
// description, is taken to understand the usual sequences.
#pragma once

namespace platform::posix {

bool TerminalTakesCursorControl();

}  // namespace platform::posix
