// The start-up code's call of the program's main routine.
#pragma once

// Calls `routine` with a null frame link, so that a trace walked from any frame of the
// program ends with the main routine's return location here, in the start-up code.
extern "C" void RunMainRoutine(void (*routine)());
