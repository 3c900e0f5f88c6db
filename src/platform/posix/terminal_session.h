// The terminal's settings and modes for the run, and their restoration on every way out.
//
// Raw mode on the terminal(s) of standard input and output: no echo, no canonical line
// editing, no CR/NL translation on input or output (a line feed is a pure line feed), no
// flow control and no literal-next or suspend character, so every key reaches the
// program; the interrupt and quit characters keep their default effect (ISIG stays on).
//
// Modes asked of the terminal for the run (the application keypad, a keyboard
// enhancement) are sent to the terminal the keys come from, with the bytes that reset
// them, which are sent in the reverse order when the terminal is given back.
//
// The terminal is given back, to exactly the settings found and with every mode reset,
// by EndTerminalSession (the exit steps, normal end or run-time error) and by the signal
// handlers (platform/posix/signals.h) before a signal ends or stops the process; a stopped
// run takes the terminal again when continued in the foreground.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::posix {

// Control characters of the terminal's settings as found, which keys must follow.
struct TerminalCharacters {
  std::uint8_t interrupt = 3;  // 0 when disabled
  std::uint8_t quit = 28;      // 0 when disabled
};

// Waits until the run is in the terminal's foreground (a job started in the background
// stops until `fg`), then puts the terminals behind input_fd and output_fd (each a
// terminal, or -1) into raw mode; a terminal behind both is set once. Installs the signal
// handlers. False when neither could be set.
bool BeginTerminalSession(int input_fd, int output_fd);
TerminalCharacters SessionCharacters();

// True when both descriptors are the same terminal device.
bool SameTerminal(int fd_a, int fd_b);

// The descriptor on which modes are asked of the terminal that the keys come from (the
// input terminal), -1 when input is not a terminal.
int ModeTerminal();

// Sends `enter` to the mode terminal now and again whenever the run takes the terminal
// back after a stop; `leave` when it gives the terminal back. Each at most 15 bytes.
void AddTerminalMode(const char* enter, const char* leave);

// Input that the terminal may still send for the run's modes is discarded at the end
// (keys encoded for a mode the shell does not expect).
void DiscardInputAtEnd(bool discard);

// Counts the times the run has taken the terminal again after a stop; whoever tracks the
// terminal's cursor must forget it when this changes.
unsigned TerminalResumeCount();

// Restores the terminal for good; later calls and signals do nothing more.
void EndTerminalSession();

}  // namespace platform::posix
