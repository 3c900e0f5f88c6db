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
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/run_program.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);

// newton-calc on the slave side of a pseudo-terminal; the test holds the master.
class PtyProgram {
 public:
  PtyProgram() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string slave_name = ptsname(master_);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    tcgetattr(master_, &initial_);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (slave > 2) close(slave);
      close(master_);
      const std::string path = testing_support::ProgramPath();
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      char locale[] = "LC_ALL=C.UTF-8";
      char* envp[] = {locale, nullptr};
      execve(argv[0], argv, envp);
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0; }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads what the program writes until `text` has come (after `from`); false at the deadline.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) return false;
    }
    return true;
  }
  // Waits for the end of the program, reading its last output; the wait status.
  int WaitForEnd() {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      ReadSome(20);
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        while (ReadSome(0)) {
        }
        pid_ = 0;
        return status_;
      }
    }
    return -1;
  }
  const std::string& Output() const { return output_; }
  bool SettingsAsFound() const {
    termios now{};
    tcgetattr(master_, &now);
    return now.c_iflag == initial_.c_iflag && now.c_oflag == initial_.c_oflag &&
           now.c_lflag == initial_.c_lflag &&
           std::memcmp(now.c_cc, initial_.c_cc, sizeof now.c_cc) == 0;
  }

 private:
  bool ReadSome(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return timeout_ms > 0;  // nothing yet: keep waiting
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  termios initial_{};
  std::string output_;
};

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
