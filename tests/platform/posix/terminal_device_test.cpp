// The bytes the terminal device sends for the screen layer's operations: rows cleared one
// by one, no reliance on the terminal's deferred wrap, scrolling by a line feed on the
// bottom row, control bytes shown as glyphs, and no cursor move that is not needed.
#include "platform/posix/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/screen/cell_screen.h"
#include "platform/posix/charset.h"

namespace console {
namespace {

class TerminalDeviceBytes : public testing::Test {
 protected:
  TerminalDeviceBytes() {
    if (pipe(pipe_) != 0) std::abort();
    fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
  }
  ~TerminalDeviceBytes() override {
    close(pipe_[0]);
    close(pipe_[1]);
  }

  // Everything sent since the last call.
  std::string Sent() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(pipe_[0], buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  void Place(CellScreen& screen, const std::string& bytes) {
    screen.BeginPlacing();
    screen.PlaceBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    screen.EndPlacing();
  }

  int pipe_[2];
  LocaleCharset charset_;  // UTF-8
};

TEST_F(TerminalDeviceBytes, ClrScrClearsRowByRowAndHomesTheCursor) {
  TerminalDevice device(pipe_[1], 3, 4, charset_);
  CellScreen screen(device);
  screen.ClrScr();
  EXPECT_EQ(Sent(), "\x1b[H\x1b[2K\n\x1b[2K\n\x1b[2K\x1b[H");
}

TEST_F(TerminalDeviceBytes, PositionsExplicitlyAfterTheLastColumn) {
  TerminalDevice device(pipe_[1], 3, 4, charset_);
  CellScreen screen(device);
  screen.ClrScr();
  Sent();
  Place(screen, "abcdef");
  EXPECT_EQ(Sent(), "abcd\x1b[2Hef");
}

TEST_F(TerminalDeviceBytes, ScrollsWithALineFeedOnTheBottomRow) {
  TerminalDevice device(pipe_[1], 2, 4, charset_);
  CellScreen screen(device);
  screen.ClrScr();
  Sent();
  Place(screen, "ab\r\ncd\r\ne");
  EXPECT_EQ(Sent(), "ab\r\ncd\n\re");
  // Filling the bottom row's last column scrolls too; the cursor is placed afresh first.
  Place(screen, "fgh");
  EXPECT_EQ(Sent(), "fgh\x1b[2H\n");
}

TEST_F(TerminalDeviceBytes, ControlBytesAreShownAsGlyphs) {
  TerminalDevice device(pipe_[1], 2, 10, charset_);
  CellScreen screen(device);
  screen.ClrScr();
  Sent();
  Place(screen, std::string("\x01\x1b\x09\x7f\x00", 5));
  EXPECT_EQ(Sent(), "☺←○⌂ ");
}

TEST_F(TerminalDeviceBytes, RubOutEchoMovesByBackspaces) {
  TerminalDevice device(pipe_[1], 2, 10, charset_);
  CellScreen screen(device);
  screen.ClrScr();
  Sent();
  Place(screen, "12");
  Place(screen, "\b \b");
  EXPECT_EQ(Sent(), "12\b \b");
  // Nothing to draw and the cursor already in place: nothing is sent.
  Place(screen, "");
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace console
