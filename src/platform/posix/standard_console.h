// Binds the process's standard input and output to the console layer.
//
// A standard output that is a terminal gets the screen layer on the terminal; otherwise
// (and on a terminal that cannot position its cursor, such as TERM=dumb) the placed bytes
// are written to it as a plain stream. A standard input that is a terminal gives keys
// from the terminal, with the application keypad and any keyboard enhancement asked of
// it (never on a terminal without cursor control); otherwise its bytes are the typed keys.
#pragma once

#include "platform/console_binding.h"

namespace platform::posix {

// Gives the terminal back the state it had before the run; safe to call more than once.
void ReleaseStandardConsole();

}  // namespace platform::posix
