// The terminal's modes for the run, and their restoration on every way out.
//
// Raw mode on the terminal(s) of standard input and output: no echo, no canonical line
// editing, no CR/NL translation on input or output (a line feed is a pure line feed), no
// flow control and no literal-next or suspend character, so every key reaches the
// program; the interrupt and quit characters keep their default effect (ISIG stays on).
//
// Restored, to exactly the settings found, by EndTerminalSession (the exit steps, normal
// end or run-time error) and by the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT
// installed here: they write the mode-reset bytes and put the settings back, once and
// async-signal-safely, then let the signal take its default effect. Signals that were
// ignored when the program started stay ignored.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// Control characters of the terminal's settings as found, which keys must follow.
struct TerminalCharacters {
  std::uint8_t interrupt = 3;  // 0 when disabled
  std::uint8_t quit = 28;      // 0 when disabled
};

// Puts the terminals behind input_fd and output_fd (each a terminal, or -1) into raw mode;
// a terminal behind both is set once. Installs the signal handlers. False when neither
// could be set.
bool BeginTerminalSession(int input_fd, int output_fd);
TerminalCharacters SessionCharacters();

// True when both descriptors are the same terminal device.
bool SameTerminal(int fd_a, int fd_b);

// Bytes written to the output terminal when the session ends, before the settings are put
// back (at most 31 bytes), e.g. to pop a keyboard mode pushed for the run.
void SetTerminalResetSequence(const char* bytes, std::size_t size);
// Input that the terminal may still send for the run's modes is discarded at the end
// (keys encoded for a mode the shell does not expect).
void DiscardInputAtEnd(bool discard);

// Restores the terminal; later calls and signals do nothing more.
void EndTerminalSession();

}  // namespace console
