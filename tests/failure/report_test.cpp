// The report's form and the limits of its trace walk, on fabricated frame chains.
#include "failure/report.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure/console_result.h"

namespace {

// A chain of frames on this test's stack: each frame holds its caller's frame (the next,
// higher one) and a return location. The last link is null, as the start-up code leaves it.
// (A local object: the walk follows only frames that lie on the stack.)
struct FrameChain {
  explicit FrameChain(std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
      words[2 * i] = i + 1 < length ? reinterpret_cast<std::uintptr_t>(&words[2 * (i + 1)]) : 0;
      words[2 * i + 1] = 0x401000 + i;
    }
  }
  std::uintptr_t Innermost() { return reinterpret_cast<std::uintptr_t>(&words[0]); }
  std::uintptr_t words[2 * 400];
};

// Runs `write` with standard output sent to `fd`, then restores it.
template <typename F>
void WithStandardOutput(int fd, F write) {
  const int saved = dup(1);
  dup2(fd, 1);
  write();
  dup2(saved, 1);
  close(saved);
}

std::string ReadAvailable(int fd) {
  std::string text;
  char buffer[65536];
  fcntl(fd, F_SETFL, O_NONBLOCK);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

std::size_t CountLines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

std::string ReportThroughPipe(std::uintptr_t frame) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  WithStandardOutput(fds[1], [&] {
    failure::OpenReportStream();
    failure::WriteReport(205, 0x401234, frame);
    failure::FlushReportStream();
  });
  close(fds[1]);
  std::string text = ReadAvailable(fds[0]);
  close(fds[0]);
  return text;
}

TEST(Report, FormOfAShortReport) {
  FrameChain chain(1);
  EXPECT_EQ(ReportThroughPipe(chain.Innermost()),
            "Runtime error 205 at $00401234\r\n"
            "  $00401234\r\n"
            "  $00401000\r\n"
            "\r\n");
}

TEST(Report, ReturnLocationIsEightUpperCaseDigits) {
  char line[11];
  failure::FormatReturnLocation(0xABCDEF, line);
  EXPECT_EQ(std::string(line, 11), "  $00ABCDEF");
  failure::FormatReturnLocation(0x123456789A, line);  // only the low 32 bits are shown
  EXPECT_EQ(std::string(line, 11), "  $3456789A");
}

// To a file or a pipe the walk writes at most 257 return locations.
TEST(Report, TraceToAPipeStopsAfter257Lines) {
  FrameChain chain(400);
  EXPECT_EQ(CountLines(ReportThroughPipe(chain.Innermost())), 2u + 257u + 1u);
  FrameChain exact(257);
  EXPECT_EQ(CountLines(ReportThroughPipe(exact.Innermost())), 2u + 257u + 1u);
}

// To a character device (a terminal) at most 9.
TEST(Report, TraceToADeviceStopsAfter9Lines) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios raw;
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  FrameChain chain(50);
  WithStandardOutput(slave, [&] {
    failure::OpenReportStream();
    failure::WriteReport(201, 0x401234, chain.Innermost());
    failure::FlushReportStream();
  });
  usleep(50000);
  const std::string text = ReadAvailable(master);
  close(slave);
  close(master);
  EXPECT_EQ(CountLines(text), 2u + 9u + 1u) << text;
}

// A frame link that leaves the stack ends the walk; the closing empty line still follows.
TEST(Report, UnreadableFrameEndsTheWalk) {
  FrameChain chain(3);
  chain.words[2 * 1] = 0x10;  // the second frame's caller link points nowhere
  EXPECT_EQ(ReportThroughPipe(chain.Innermost()),
            "Runtime error 205 at $00401234\r\n  $00401234\r\n  $00401000\r\n  $00401001\r\n\r\n");
}

// A failing write leaves a pending result; the rest of the report does nothing.
TEST(Report, FailedWriteSuppressesTheRest) {
  FrameChain chain(3);
  const int closed = open("/dev/full", O_WRONLY);
  ASSERT_GE(closed, 0);
  WithStandardOutput(closed, [&] {
    failure::OpenReportStream();
    failure::WriteReport(106, 0x401234, chain.Innermost());
    failure::FlushReportStream();
  });
  close(closed);
  EXPECT_NE(PendingConsoleResult, 0);
  PendingConsoleResult = 0;
}

}  // namespace
