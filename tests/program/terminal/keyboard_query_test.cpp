// The start-up keyboard query, on a pseudo-terminal that the test plays the terminal for:
// with a terminal that offers the keyboard enhancement, the mode is pushed for the run,
// keys arrive as press/release codes (the Alt composition works), Ctrl+C still
// interrupts, and the mode is popped and the settings restored on the way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "support/pty_program.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::PtyProgram;

const std::string kQueries = "\x1b[?u\x1b[c";
const std::string kPush = "\x1b[>27u";
const std::string kPop = "\x1b[<u";

// Alt held, keypad digits pressed and released, Alt released.
std::string AltComposition(std::initializer_list<int> digits) {
  std::string keys = "\x1b[57443;3u";
  for (const int d : digits) {
    const std::string code = std::to_string(57399 + d);
    keys += "\x1b[" + code + ";3u\x1b[" + code + ";3:3u";
  }
  return keys + "\x1b[57443;1:3u";
}

TEST(KeyboardQuery, EnhancedKeyboardIsUsedForTheRunAndPoppedAtInterrupt) {
  PtyProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(kQueries));
  EXPECT_EQ(program.Output().rfind(kQueries, 0), 0u) << "the queries come before anything else";
  program.Send("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(program.WaitFor("     x  = "));
  EXPECT_NE(program.Output().find(kPush), std::string::npos);

  // Alt + keypad 4, 9 types byte 49 ('1'); the Enter key ends the line.
  std::size_t mark = program.Output().size();
  program.Send(AltComposition({4, 9}));
  ASSERT_TRUE(program.WaitFor("1", mark));
  program.Send("\x1b[13u\x1b[13;1:3u");
  ASSERT_TRUE(program.WaitFor(" aNach  = "));

  // Ctrl+C arrives as a key code and still interrupts.
  program.Send("\x1b[99;5u");
  const int status = program.WaitForEnd();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(program.Output().substr(program.Output().size() - kPop.size()), kPop);
  EXPECT_TRUE(program.SettingsAsFound());
}

// Standard output to a file, standard input the terminal: the query, the keyboard mode
// and the keypad mode go to the terminal of standard input (and nothing else does), so
// the Alt composition works there too; the dialogue goes into the file.
TEST(KeyboardQuery, AskedOnTheInputTerminalWhenOutputIsAFile) {
  const testing_support::ScratchFolder folder("query");
  PtyProgram::Options options;
  options.output_file = folder.Path("output");
  PtyProgram program(options);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(kQueries));
  program.Send("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(program.WaitFor(kPush + "\x1b="));
  program.Send(AltComposition({4, 9}) + "\x1b[13u\x1b[13;1:3u" + "1\r0.5\r3\r\r");
  const int status = program.WaitForEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program.Output(), kQueries + kPush + "\x1b=" + "\x1b>" + kPop);
  EXPECT_TRUE(program.SettingsAsFound());
  std::ifstream file(options.output_file, std::ios::binary);
  std::ostringstream dialogue;
  dialogue << file.rdbuf();
  EXPECT_NE(dialogue.str().find("     x  = 1\r\n aNach  = 1\r\n"), std::string::npos)
      << dialogue.str();
}

// A run-time error, raised by a check (106) or by a processor fault (205), ends through the
// exit steps, which pop the keyboard mode and reset the keypad as the normal end does.
TEST(KeyboardQuery, RunTimeErrorsGiveTheModesBack) {
  const std::pair<std::string, int> kErrors[] = {{"abc\r", 106}, {"1e400\r", 205}};
  for (const auto& [typed, code] : kErrors) {
    PtyProgram program;
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor(kQueries));
    program.Send("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(program.WaitFor("     x  = "));
    program.Send(typed);
    const int status = program.WaitForEnd();
    ASSERT_TRUE(WIFEXITED(status)) << typed << ": " << status;
    EXPECT_EQ(WEXITSTATUS(status), code);
    const std::string& out = program.Output();
    EXPECT_NE(out.find("Runtime error " + std::to_string(code) + " at $"), std::string::npos);
    const std::string reset = "\x1b>" + kPop;
    EXPECT_EQ(out.substr(out.size() - reset.size()), reset) << typed;
    EXPECT_TRUE(program.SettingsAsFound()) << typed;
  }
}

TEST(KeyboardQuery, PlainTerminalGetsNoKeyboardMode) {
  PtyProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(kQueries));
  program.Send("\x1b[?1;2c");  // device attributes only
  ASSERT_TRUE(program.WaitFor("     x  = "));
  for (const char* line : {"1\r", "1\r", "0.5\r", "3\r"}) program.Send(line);
  ASSERT_TRUE(program.WaitFor(" Для выхода из программы нажмите клавишу Enter"));
  program.Send("\r");
  const int status = program.WaitForEnd();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program.Output().find(kPush), std::string::npos);
  EXPECT_EQ(program.Output().find(kPop), std::string::npos);
  EXPECT_TRUE(program.SettingsAsFound());
}

TEST(KeyboardQuery, SilentTerminalDoesNotHoldTheProgramUp) {
  PtyProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(kQueries));
  ASSERT_TRUE(program.WaitFor("     x  = "));  // after the short wait for answers
  program.Send("\x1b[?0u\x1b[?1;2c");          // answers arriving late are not typed
  program.Send("7\r");
  ASSERT_TRUE(program.WaitFor(" aNach  = "));
  EXPECT_NE(program.Output().find("     x  = 7\r\n"), std::string::npos);
  EXPECT_EQ(program.Output().find(kPush), std::string::npos);
}

}  // namespace
