// The bytes the terminal device sends for the screen layer's operations: rows cleared one
// by one, no reliance on the terminal's deferred wrap, scrolling by a line feed on the
// bottom row, control bytes shown as glyphs, and no cursor move that is not needed.
#include "platform/vt/terminal_device.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/screen/cell_screen.h"
#include "platform/vt/cp866_forms.h"

namespace platform::vt {
namespace {

using console::CellScreen;

class TerminalDeviceBytes : public testing::Test {
 protected:
  // The device of a UTF-8 terminal of rows × columns whose bytes collect in sent_.
  TerminalDevice Device(int rows, int columns) {
    const ByteSink sink{[](void* context, const char* data, std::size_t size) {
                          static_cast<std::string*>(context)->append(data, size);
                          return true;
                        },
                        &sent_};
    return TerminalDevice(sink, rows, columns, kUtf8CellForms.form);
  }
  // Everything sent since the last call.
  std::string Sent() { return std::exchange(sent_, std::string()); }
  void Place(CellScreen& screen, const std::string& bytes) {
    screen.BeginPlacing();
    screen.PlaceBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    screen.EndPlacing();
  }

  std::string sent_;
};

TEST_F(TerminalDeviceBytes, ClrScrClearsRowByRowAndHomesTheCursor) {
  TerminalDevice device = Device(3, 4);
  CellScreen screen(device);
  screen.ClrScr();
  EXPECT_EQ(Sent(), "\x1b[H\x1b[2K\n\x1b[2K\n\x1b[2K\x1b[H");
}

TEST_F(TerminalDeviceBytes, PositionsExplicitlyAfterTheLastColumn) {
  TerminalDevice device = Device(3, 4);
  CellScreen screen(device);
  screen.ClrScr();
  Sent();
  Place(screen, "abcdef");
  EXPECT_EQ(Sent(), "abcd\x1b[2Hef");
}

TEST_F(TerminalDeviceBytes, ScrollsWithALineFeedOnTheBottomRow) {
  TerminalDevice device = Device(2, 4);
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
  TerminalDevice device = Device(2, 10);
  CellScreen screen(device);
  screen.ClrScr();
  Sent();
  Place(screen, std::string("\x01\x1b\x09\x7f\x00", 5));
  EXPECT_EQ(Sent(), "☺←○⌂ ");
}

TEST_F(TerminalDeviceBytes, RubOutEchoMovesByBackspaces) {
  TerminalDevice device = Device(2, 10);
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
}  // namespace platform::vt
