// The program's main routine: the whole dialogue, top to bottom, once.
#pragma once

// Clears the screen, reads x, the a-start value, the step and the row count, prints the
// root and the result table, waits for Enter and ends the program. Never returns.
extern "C" void Dialogue();  // unmangled: report addresses resolve to "Dialogue"
