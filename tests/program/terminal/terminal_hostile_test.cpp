// Hostile conditions in a real terminal: the terminal hung up while the program waits, the
// window resized during the run, and signals while the keyboard enhancement is on. The
// program ends at once when its terminal goes, keeps the window it found at start-up, and
// leaves the terminal's settings and modes as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/pty_program.h"
#include "support/run_program.h"
#include "support/tmux_session.h"

namespace {

using testing_support::TmuxSession;
using namespace std::chrono_literals;

const std::string kProgram = "\"$PROGRAM\"";

// A background job in the pane that runs `tmux_command` (on the pane's own server) once
// the test creates the file `trigger` in the session's directory, then writes the window's
// size into the file `done`.
std::string OnTrigger(const std::string& trigger, const std::string& tmux_command,
                      const std::string& done) {
  return "while [ ! -e \"$DIR/" + trigger + "\" ]; do sleep 0.02; done; tmux " + tmux_command +
         "; tmux display -p '#{window_width}x#{window_height}' > \"$DIR/" + done +
         ".tmp\"; mv \"$DIR/" + done + ".tmp\" \"$DIR/" + done + "\"";
}

void Touch(const TmuxSession& t, const std::string& name) {
  std::ofstream(t.Directory() + "/" + name).put('\n');
}

// Waits for the file `done` of OnTrigger, which is never empty once there.
bool FileAppears(const TmuxSession& t, const std::string& name) {
  return t.WaitForFile(name, [](const std::string& content) { return !content.empty(); });
}

// The process state letter from /proc (R running, S sleeping, Z zombie …); 0 once gone.
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// Waits until the program runs and is stopped; false after the session's deadline.
bool Stops(TmuxSession& t) {
  return t.WaitForScreen([&t](const std::vector<std::string>&) {
    const int pid = t.ProgramPid();
    return pid > 0 && ProcessState(pid) == 'T';
  });
}

// Waits until the process has ended (gone or a zombie); false after `limit`.
bool EndsWithin(int pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    const char state = ProcessState(pid);
    if (state == 0 || state == 'Z' || state == 'X') return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

class TerminalHostile : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The pane is killed while the program waits for x: the terminal hangs up, and the program
// ends at once, whether it takes the hang-up signal or ignores it (then the read fails).
TEST_F(TerminalHostile, HangUpWhileWaitingEndsTheProgramAtOnce) {
  for (const std::string& start : {kProgram, "(trap '' HUP; exec " + kProgram + ")"}) {
    TmuxSession t(80, 24, "(" + OnTrigger("hang-up", "kill-pane", "killed") + ") & " + start);
    ASSERT_TRUE(t.WaitForRow(1, "     x  =")) << start;
    const int pid = t.ProgramPid();
    ASSERT_GT(pid, 0) << start;
    std::this_thread::sleep_for(100ms);
    EXPECT_NE(ProcessState(pid), 'R') << start << ": busy while waiting for a key";
    Touch(t, "hang-up");
    EXPECT_TRUE(EndsWithin(pid, 2000ms)) << start << ": still there, state " << ProcessState(pid);
  }
}

// The window shrinks to 40 x 12 at the first prompt and grows back before the last Enter:
// the program carries on in the 80 x 24 window it found at start-up, so it writes each
// 57-byte result line as one piece (in a window it took as 40 columns wide it would wrap
// them itself), nothing crashes, and the run ends as usual.
TEST_F(TerminalHostile, ResizeDuringTheRunKeepsTheWindowOfTheStart) {
  const std::string resizer = "(" + OnTrigger("shrink", "resize-window -x 40 -y 12", "small") +
                              "; " + OnTrigger("grow", "resize-window -x 80 -y 24", "large") +
                              ") & ";
  TmuxSession t(80, 24, resizer + kProgram);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  Touch(t, "shrink");
  ASSERT_TRUE(FileAppears(t, "small"));
  EXPECT_EQ(t.ReadFile("small"), "40x12\n");
  const auto written = [&](const std::string& text) {
    return t.WaitForFile("output", [&](const std::string& output) {
      return output.find(text) != std::string::npos;
    });
  };
  const std::pair<std::string, std::string> answers[] = {
      {"1", " aNach  = "},
      {"1", " da_shag= "},
      {"0.5", " аN= "},
      {"3", " Для выхода из программы нажмите клавишу Enter"}};
  for (const auto& [value, next_prompt] : answers) {
    t.Literal(value);
    t.Keys({"Enter"});
    ASSERT_TRUE(written(next_prompt)) << next_prompt;
  }
  for (const std::string line : {"Результат вычисления по Ньютону: b= 1.31597377779629E+000",
                                 "a= 1.00000000000000E+000   y= 2.32249570159024E+000",
                                 "a= 2.00000000000000E+000   y= 3.32249570159024E+000"})
    EXPECT_NE(t.Output().find(line), std::string::npos) << line;
  Touch(t, "grow");
  ASSERT_TRUE(FileAppears(t, "large"));
  EXPECT_EQ(t.ReadFile("large"), "80x24\n");
  t.Keys({"Enter"});
  EXPECT_EQ(t.WaitForExit(), 0);
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

// The program as a job of a shell with job control: when the job stops, the shell records
// the terminal's settings as it finds them (file "stopped"), then waits for the test to
// create the file "continue" and brings the job back with fg.
const std::string kJobUnderJobControl =
    "set -m; " + kProgram +
    "; s=$?; while [ $s -ge 148 ] && [ $s -le 150 ]; do"
    " stty -g > \"$DIR/stopped.tmp\"; mv \"$DIR/stopped.tmp\" \"$DIR/stopped\";"
    " while [ ! -e \"$DIR/continue\" ]; do sleep 0.02; done;"
    " rm -f \"$DIR/continue\" \"$DIR/stopped\"; fg > /dev/null; s=$?; done; (exit $s)";

// Stopped from outside while a line is being typed (kill -TSTP, or the job-control stops
// TTIN and TTOU): the terminal is as found while the job is stopped (settings, keypad
// mode), the run takes it again when continued, and the line typed so far is still there.
TEST_F(TerminalHostile, StopFromOutsideGivesTheTerminalBackUntilContinued) {
  TmuxSession t(80, 24, kJobUnderJobControl);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  ASSERT_TRUE(t.WaitForFormat("#{keypad_flag}", "1"));
  std::string typed = "1";
  t.Literal(typed);
  ASSERT_TRUE(t.WaitForRow(1, "     x  = " + typed));
  const int pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  for (const int signal_number : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    kill(pid, signal_number);
    ASSERT_TRUE(FileAppears(t, "stopped")) << strsignal(signal_number);
    EXPECT_EQ(ProcessState(pid), 'T') << strsignal(signal_number);
    EXPECT_EQ(t.ReadFile("stopped"), t.SettingsBefore()) << strsignal(signal_number);
    EXPECT_TRUE(t.WaitForFormat("#{keypad_flag}", "0")) << strsignal(signal_number);
    Touch(t, "continue");
    ASSERT_TRUE(t.WaitForFormat("#{keypad_flag}", "1")) << strsignal(signal_number);
    typed += std::to_string(typed.size() + 1);
    t.Literal(typed.substr(typed.size() - 1));
    ASSERT_TRUE(t.WaitForRow(1, "     x  = " + typed)) << strsignal(signal_number);
  }
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitForRow(2, " aNach  ="));
  EXPECT_EQ(t.Screen()[1], "     x  = 1234");
  t.Keys({"C-c"});
  EXPECT_EQ(t.WaitForExit(), 128 + SIGINT);
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
  EXPECT_TRUE(t.WaitForFormat("#{keypad_flag}", "0"));
}

// Started as a background job of a shell with job control: the program sends nothing to
// the terminal and leaves its settings alone while in the background, stopped as a
// background read is; brought to the foreground, it takes the terminal and shows its first
// screen without waiting for a key.
TEST_F(TerminalHostile, BackgroundStartWaitsForTheForeground) {
  TmuxSession t(80, 24,
                "set -m; " + kProgram +
                    " & while [ ! -e \"$DIR/continue\" ]; do sleep 0.02; done;"
                    " stty -g > \"$DIR/background\"; printf '<fg>'; fg > /dev/null");
  ASSERT_TRUE(Stops(t)) << "the background job did not stop";
  Touch(t, "continue");
  ASSERT_TRUE(t.WaitForRow(1, "     x  =")) << "no first screen after fg";
  // Nothing of the run reached the terminal before the shell brought it to the foreground
  // (the shell writes <fg> just before): its queries come after, once.
  const std::string output = t.Output();
  const std::size_t foreground = output.find("<fg>");
  ASSERT_NE(foreground, std::string::npos) << testing::PrintToString(output);
  EXPECT_EQ(output.find("\x1b["), output.find("\x1b[", foreground))
      << testing::PrintToString(output);
  EXPECT_EQ(output.find("\x1b[?u"), output.rfind("\x1b[?u")) << testing::PrintToString(output);
  EXPECT_EQ(t.ReadFile("background"), t.SettingsBefore());
  for (const std::string value : {"1", "1", "0.5", "3"}) {
    t.Literal(value);
    t.Keys({"Enter"});
  }
  ASSERT_TRUE(t.WaitForRow(9, " Для выхода из программы нажмите клавишу Enter"));
  t.Keys({"Enter"});
  EXPECT_EQ(t.WaitForExit(), 0);
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

// Stopped from outside, and the shell writes over the window meanwhile (its job report,
// the command name on fg, text of its own): continued, the program draws the whole window
// again from its cells, with the cursor where it was.
TEST_F(TerminalHostile, ContinuedRunDrawsTheWholeWindowAgain) {
  TmuxSession t(60, 12,
                "set -m; " + kProgram +
                    "; s=$?; while [ $s -ge 147 ] && [ $s -le 150 ]; do"
                    " printf '\\033[3;1HTHE SHELL WROTE HERE\\n\\n\\n\\n\\n\\n\\n$ ';"
                    " while [ ! -e \"$DIR/continue\" ]; do sleep 0.02; done;"
                    " rm -f \"$DIR/continue\"; fg; s=$?; done; (exit $s)");
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  for (const std::string value : {"1", "1"}) {
    t.Literal(value);
    t.Keys({"Enter"});
  }
  ASSERT_TRUE(t.WaitForRow(3, " da_shag="));
  t.Literal("0.2");
  ASSERT_TRUE(t.WaitForRow(3, " da_shag= 0.2"));
  const std::vector<std::string> screen = t.Screen();
  const std::pair<int, int> cursor = t.Cursor();
  const int pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  for (const int signal_number : {SIGTSTP, SIGSTOP}) {
    kill(pid, signal_number);
    ASSERT_TRUE(t.WaitForScreen([](const std::vector<std::string>& rows) {
      return rows[2] == "THE SHELL WROTE HERE";
    })) << strsignal(signal_number)
        << ": " << testing::PrintToString(t.Screen());
    Touch(t, "continue");
    EXPECT_TRUE(t.WaitForScreen([&](const std::vector<std::string>& rows) {
      return rows == screen;
    })) << strsignal(signal_number)
        << ": " << testing::PrintToString(t.Screen());
    EXPECT_EQ(t.Cursor(), cursor) << strsignal(signal_number);
  }
  t.Literal("5");
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitForRow(4, " аN="));
  EXPECT_EQ(t.Screen()[3], " da_shag= 0.25");
  t.Keys({"C-c"});
  EXPECT_EQ(t.WaitForExit(), 128 + SIGINT);
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

// A terminal whose descriptors are non-blocking, with a window so tall that clearing it
// is more than the terminal buffers while the terminal is slow to read: every byte still
// goes out (the prompt after the clearing appears), and typing works as usual.
TEST(NonBlockingTerminal, IsWrittenCompletelyAndReadAsUsual) {
  testing_support::PtyProgram::Options options;
  options.nonblocking = true;
  options.rows = 30000;
  testing_support::PtyProgram terminal(options);
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitFor("\x1b[?u\x1b[c"));
  terminal.Send("\x1b[?1;2c");
  std::this_thread::sleep_for(300ms);  // the terminal reads nothing meanwhile
  ASSERT_TRUE(terminal.WaitFor("     x  = "));
  for (const char* line : {"1\r", "1\r", "0.5\r", "3\r"}) terminal.Send(line);
  ASSERT_TRUE(terminal.WaitFor(" Для выхода из программы нажмите клавишу Enter"));
  terminal.Send("\r");
  const int status = terminal.WaitForEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(terminal.SettingsAsFound());
}

using EnhancedTerminal = testing_support::PtyProgram;

// Stopped from outside with the keyboard enhancement pushed: the keyboard mode is popped,
// the keypad mode reset and the settings put back while the program is stopped (the shell
// gets plain keys), and all of it is taken again when continued, with the line intact.
TEST(TerminalSignals, StopPopsTheKeyboardModeUntilContinued) {
  const std::string kModesSet = "\x1b[>27u\x1b=", kModesReset = "\x1b>\x1b[<u";
  testing_support::PtyProgram::Options options;
  options.as_job = true;
  EnhancedTerminal terminal(options);
  ASSERT_TRUE(terminal.Started());
  ASSERT_GT(terminal.pid(), 0);
  ASSERT_TRUE(terminal.WaitFor("\x1b[?u"));
  terminal.Send("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(terminal.WaitFor("     x  = "));
  terminal.Send("\x1b[49u\x1b[50u");  // 1 2
  ASSERT_TRUE(terminal.WaitFor("12"));

  std::size_t mark = terminal.Output().size();
  kill(terminal.pid(), SIGTSTP);
  ASSERT_TRUE(terminal.WaitFor(kModesReset, mark));
  const auto stopped = [&] { return ProcessState(terminal.pid()) == 'T'; };
  for (int i = 0; i < 2000 && !stopped(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(stopped());
  EXPECT_TRUE(terminal.SettingsAsFound());
  EXPECT_EQ(terminal.Output().size(), mark + kModesReset.size());

  mark = terminal.Output().size();
  kill(terminal.pid(), SIGCONT);
  ASSERT_TRUE(terminal.WaitFor(kModesSet, mark));
  EXPECT_FALSE(terminal.SettingsAsFound());
  terminal.Send("\x1b[13u");  // Enter: the line typed before the stop is read
  ASSERT_TRUE(terminal.WaitFor(" aNach  = ", mark));

  terminal.Send("\x1b[99;5u");  // Ctrl+C
  const int status = terminal.WaitForEnd();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  const std::string& out = terminal.Output();
  EXPECT_EQ(out.substr(out.size() - kModesReset.size()), kModesReset);
  EXPECT_TRUE(terminal.SettingsAsFound());
}

// SIGSTOP cannot be caught, so nothing is given back; a shell then sets the terminal for
// itself. When continued, the program sets it for the run again: Enter ends the line (in the
// shell's settings it would arrive as a line feed, a typed byte).
TEST(TerminalSignals, ContinueAfterSigstopTakesTheSettingsAgain) {
  testing_support::PtyProgram::Options options;
  options.as_job = true;
  EnhancedTerminal terminal(options);
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitFor("\x1b[?u"));
  terminal.Send("\x1b[?1;2c");
  ASSERT_TRUE(terminal.WaitFor("     x  = "));
  terminal.Send("7");
  ASSERT_TRUE(terminal.WaitFor("7"));
  kill(terminal.pid(), SIGSTOP);
  const auto stopped = [&] { return ProcessState(terminal.pid()) == 'T'; };
  for (int i = 0; i < 2000 && !stopped(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(stopped());
  terminal.RestoreSettings();
  kill(terminal.pid(), SIGCONT);
  for (int i = 0; i < 2000 && terminal.SettingsAsFound(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(terminal.SettingsAsFound());
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitFor(" aNach  = "));
}

// Every signal whose default effect ends the process, while the program waits with the
// keyboard enhancement pushed and the application keypad on: both modes are reset and the
// settings put back before the signal takes its effect.
TEST(TerminalSignals, EveryEndingSignalGivesTheTerminalBackFirst) {
  const std::string kModesSet = "\x1b[>27u\x1b=", kModesReset = "\x1b>\x1b[<u";
  const bool emulated = !std::string(NEWTON_EMULATOR).empty();
  std::vector<int> signals = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT,   SIGUSR1,  SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,   SIGABRT,  SIGTRAP,
                              SIGSYS,  SIGPWR,    SIGIO,   SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5};
  // An emulator keeps the highest real-time signal for itself.
  if (!emulated) signals.push_back(SIGRTMAX);
  for (const int signal_number : signals) {
    EnhancedTerminal terminal;
    ASSERT_TRUE(terminal.Started());
    ASSERT_TRUE(terminal.WaitFor("\x1b[?u"));
    terminal.Send("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(terminal.WaitFor("     x  = "));
    ASSERT_NE(terminal.Output().find(kModesSet), std::string::npos);
    kill(terminal.pid(), signal_number);
    const int status = terminal.WaitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal_number) << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    std::string out = terminal.Output();
    // An emulator reports a signal that dumps core on the terminal after the program's end.
    if (emulated && out.rfind("qemu: ") != std::string::npos) out.erase(out.rfind("qemu: "));
    ASSERT_GE(out.size(), kModesReset.size());
    EXPECT_EQ(out.substr(out.size() - kModesReset.size()), kModesReset) << strsignal(signal_number);
    EXPECT_TRUE(terminal.SettingsAsFound()) << strsignal(signal_number);
  }
}

}  // namespace
