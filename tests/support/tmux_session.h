// Drives a program in a real terminal: a detached tmux session of a fixed size on a private
// server socket, with keys sent and the screen read back.
//
// The program runs inside a small shell script that records the terminal settings
// (stty -g) before and after it and its exit status, then keeps the pane open so its
// screen can still be read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace testing_support {

class TmuxSession {
 public:
  static bool Available();

  // `command` is a shell command line run in the pane between the two stty records (for
  // instance the program, or the program with a redirection); in it, PROGRAM names the
  // built newton-calc and DIR a scratch directory of the session. Everything the pane receives is
  // recorded from the start.
  TmuxSession(int columns, int rows, const std::string& command);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The visible rows, trailing blanks removed; always `rows` entries.
  std::vector<std::string> Screen();
  // Lines of the scrollback; the last one is the line just above the screen.
  std::vector<std::string> History(int lines);
  // 0-based column and row of the pane's cursor.
  std::pair<int, int> Cursor();
  // A tmux format expanded for the pane, e.g. "#{keypad_flag}", without the line end.
  std::string Format(const std::string& format);
  // Waits until the format expands to `value`: tmux may not have read the pane's last
  // bytes yet when the program has already ended or stopped.
  bool WaitForFormat(const std::string& format, const std::string& value);

  // tmux key names (Enter, Home, Escape, C-c …) or literal text, one send-keys each.
  void Keys(const std::vector<std::string>& keys);
  void Literal(const std::string& text);

  // Waits (polling, with a generous deadline) until the screen satisfies `ready`.
  bool WaitForScreen(const std::function<bool(const std::vector<std::string>&)>& ready);
  // Waits until row `row` (0-based) reads `text` exactly.
  bool WaitForRow(int row, const std::string& text);
  // Waits until the command has ended; its exit status, -1 if it did not end in time.
  int WaitForExit();

  // Waits until the file `name` in DIR satisfies `ready`.
  bool WaitForFile(const std::string& name,
                   const std::function<bool(const std::string&)>& ready) const;
  std::string ReadFile(const std::string& name) const;

  // Available once the command has ended.
  std::string SettingsBefore() const;
  std::string SettingsAfter() const;
  // Everything written to the pane since the session started (pipe-pane).
  std::string Output() const;

  // The process id of the running newton-calc, 0 if none.
  int ProgramPid();
  std::string Directory() const { return directory_.Path(); }

 private:
  std::string Tmux(const std::vector<std::string>& arguments);

  std::string socket_;
  ScratchFolder directory_{"terminal"};
  int rows_;
};

}  // namespace testing_support
