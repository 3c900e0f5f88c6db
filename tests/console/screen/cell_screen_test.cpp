// The screen layer on a cell grid: placing bytes with wrap and scroll, control bytes,
// and clearing a window inside a larger buffer.
#include "console/screen/cell_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/memory_device.h"

namespace console {
namespace {

// One flush: the bytes placed between BeginPlacing and EndPlacing.
void Flush(CellScreen& screen, std::string_view text) {
  screen.BeginPlacing();
  screen.PlaceBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  screen.EndPlacing();
}

std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(CellScreen, TextLongerThanTheWindowWrapsAndScrolls) {
  MemoryDevice device(10, 3);
  CellScreen screen(device);
  // 35 bytes: three full rows, the wrap after the third scrolls once, five bytes remain.
  Flush(screen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(device.RowText(1), "KLMNOPQRST");
  EXPECT_EQ(device.RowText(2), "UVWXYZ0123");
  EXPECT_EQ(device.RowText(3), "456789    ");
  EXPECT_EQ(device.cursor(), (CellPosition{7, 3}));
  EXPECT_EQ(device.scroll_count(), 1);
}

TEST(CellScreen, FlushStoresEachRowSegmentOnceAndMovesTheCursorOnce) {
  MemoryDevice device(10, 5);
  CellScreen screen(device);
  device.ResetCounts();
  Flush(screen, std::string(25, 'x'));  // rows of 10, 10 and 5
  EXPECT_EQ(device.store_count(), 3);
  EXPECT_EQ(device.set_cursor_count(), 1);
  EXPECT_EQ(device.present_count(), 1);
  EXPECT_EQ(device.cursor(), (CellPosition{6, 3}));
}

TEST(CellScreen, ExactWidthTextThenCrLfLeavesAnEmptyRow) {
  MemoryDevice device(10, 4);
  CellScreen screen(device);
  Flush(screen, "0123456789\r\nX");
  EXPECT_EQ(device.RowText(1), "0123456789");
  EXPECT_EQ(device.RowText(2), Blanks(10));
  EXPECT_EQ(device.RowText(3), "X         ");
  EXPECT_EQ(device.cursor(), (CellPosition{2, 3}));
}

TEST(CellScreen, LineFeedOnTheBottomRowScrollsOnlyTheWindow) {
  // A 10x3 window at columns 3..12, rows 2..4 of a 16x6 buffer.
  MemoryDevice device(16, 6, Window{3, 2, 12, 4}, 0x1F);
  device.FillBuffer('.', 0x70);
  CellScreen screen(device);
  device.SetCursor({3, 2});
  Flush(screen, "top\r\nmid\r\nbottom");
  ASSERT_EQ(device.cursor(), (CellPosition{9, 4}));

  Flush(screen, "\n");
  EXPECT_EQ(device.RowText(1), std::string(16, '.'));
  EXPECT_EQ(device.RowText(2), "..mid...........");
  EXPECT_EQ(device.RowText(3), "..bottom........");
  EXPECT_EQ(device.RowText(4), ".." + Blanks(10) + "....");
  EXPECT_EQ(device.RowText(5), std::string(16, '.'));
  for (int column = 3; column <= 12; ++column) {
    EXPECT_EQ(device.CellAt(column, 4).attribute, 0x1F) << "column " << column;
  }
  EXPECT_EQ(device.CellAt(2, 4).attribute, 0x70);
  EXPECT_EQ(device.cursor(), (CellPosition{9, 4})) << "the column is kept";
}

TEST(CellScreen, ClrScrClearsOnlyTheVisibleWindow) {
  MemoryDevice device(20, 8, Window{4, 3, 13, 6}, 0x1E);
  device.FillBuffer('#', 0x4F);
  device.SetCursor({18, 8});
  CellScreen screen(device);
  screen.ClrScr();
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 20; ++column) {
      const bool inside = row >= 3 && row <= 6 && column >= 4 && column <= 13;
      EXPECT_EQ(device.CellAt(column, row), inside ? (Cell{' ', 0x1E}) : (Cell{'#', 0x4F}))
          << "column " << column << ", row " << row;
    }
  }
  EXPECT_EQ(device.cursor(), (CellPosition{4, 3}));
}

struct ControlCase {
  const char* name;
  CellPosition start;
  std::string_view bytes;
  std::string_view row_after;  // the window's row 2, columns 3..12
  CellPosition cursor_after;
};

TEST(CellScreen, ControlBytes) {
  // Window columns 3..12 of a wider buffer, so the left edge is not the buffer's.
  const ControlCase cases[] = {
      {"bell shows nothing", {3, 2}, "\a", "          ", {3, 2}},
      {"bell between bytes", {3, 2}, "a\ab", "ab        ", {5, 2}},
      {"backspace at the left edge", {3, 2}, "\b", "          ", {3, 2}},
      {"backspace erases nothing", {3, 2}, "ab\b", "ab        ", {4, 2}},
      {"backspace then overwrite", {3, 2}, "ab\bc", "ac        ", {5, 2}},
      {"tab takes one cell", {3, 2}, "a\tb", "a\tb       ", {6, 2}},
      {"control bytes are stored",
       {3, 2},
       std::string_view("\x01\x00\x1b", 3),
       std::string_view("\x01\x00\x1b       ", 10),
       {6, 2}},
      {"CR without LF overwrites", {3, 2}, "abcd\rXY", "XYcd      ", {5, 2}},
      {"LF keeps the column", {5, 1}, "\nab", "  ab      ", {7, 2}},
      {"cursor taken from the device", {8, 2}, "xyz", "     xyz  ", {11, 2}},
      {"byte in the last column wraps at once", {12, 2}, "z", "         z", {3, 3}},
  };
  for (const ControlCase& c : cases) {
    MemoryDevice device(16, 4, Window{3, 1, 12, 4});
    device.FillBuffer('.', 0x07);
    CellScreen screen(device);
    screen.ClrScr();
    device.SetCursor(c.start);
    Flush(screen, c.bytes);
    EXPECT_EQ(device.RowText(2), ".." + std::string(c.row_after) + "....") << c.name;
    EXPECT_EQ(device.cursor(), c.cursor_after) << c.name;
  }
}

// Placing a whole flush at once must give the cells, cursor and scrolls of placing its
// bytes one by one, whatever the mix of runs and control bytes and wherever the cursor
// starts (inside the window, or outside it in a larger buffer).
TEST(CellScreen, RunsPlaceLikeSingleBytes) {
  const Window window{3, 2, 9, 5};
  std::mt19937 random(866);
  const std::uint8_t alphabet[] = {'a', 'b', 'c', 'd', 7, 8, 10, 13, 9, 0};
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<std::uint8_t> bytes(random() % 60);
    for (std::uint8_t& b : bytes) b = alphabet[random() % sizeof alphabet];
    const CellPosition start{1 + static_cast<int>(random() % 12),
                             1 + static_cast<int>(random() % 7)};

    MemoryDevice whole(12, 7, window), single(12, 7, window);
    CellScreen whole_screen(whole), single_screen(single);
    whole.SetCursor(start);
    single.SetCursor(start);
    whole_screen.BeginPlacing();
    whole_screen.PlaceBytes(bytes.data(), bytes.size());
    whole_screen.EndPlacing();
    single_screen.BeginPlacing();
    for (const std::uint8_t b : bytes) single_screen.PlaceByte(b);
    single_screen.EndPlacing();

    for (int row = 1; row <= 7; ++row) {
      ASSERT_EQ(whole.RowText(row), single.RowText(row)) << "trial " << trial << ", row " << row;
    }
    ASSERT_EQ(whole.cursor(), single.cursor()) << "trial " << trial;
    ASSERT_EQ(whole.scroll_count(), single.scroll_count()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace console
