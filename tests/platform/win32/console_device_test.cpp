// The screen layer on a real console screen buffer: a buffer larger than its window, so
// that rows above and below the window show what the layer must leave alone. The cells are
// read back with the console's own functions.
#include "platform/win32/console_device.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.h"
#include "console/screen/cell_screen.h"

namespace {

constexpr SHORT kColumns = 20, kRows = 12;
// The window: columns 0..19, rows 3..8 of the buffer (0-based), 6 rows.
constexpr SMALL_RECT kWindow = {0, 3, kColumns - 1, 8};
constexpr WORD kAttribute = 0x1E;

class ConsoleDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocConsole();  // fails harmlessly when the process has one
    buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console here";
    SetConsoleScreenBufferSize(buffer_, COORD{kColumns, kRows});
    SetConsoleWindowInfo(buffer_, TRUE, &kWindow);
    SetConsoleTextAttribute(buffer_, kAttribute);
    DWORD done = 0;
    for (SHORT row = 0; row < kRows; ++row)
      FillConsoleOutputCharacterA(buffer_, '#', kColumns, COORD{0, row}, &done);
    SetConsoleCursorPosition(buffer_, COORD{5, 4});
    saved_output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, buffer_);
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer_, &info));
    if (info.srWindow.Top != kWindow.Top || info.srWindow.Bottom != kWindow.Bottom)
      GTEST_SKIP() << "the console keeps its own window";
  }
  void TearDown() override {
    if (buffer_ == INVALID_HANDLE_VALUE) return;
    SetStdHandle(STD_OUTPUT_HANDLE, saved_output_);
    CloseHandle(buffer_);
  }

  std::u16string Row(SHORT row) {
    std::u16string text(kColumns, u' ');
    DWORD done = 0;
    ReadConsoleOutputCharacterW(buffer_, reinterpret_cast<wchar_t*>(text.data()), kColumns,
                                COORD{0, row}, &done);
    return text;
  }
  WORD AttributeAt(SHORT column, SHORT row) {
    WORD attribute = 0;
    DWORD done = 0;
    ReadConsoleOutputAttribute(buffer_, &attribute, 1, COORD{column, row}, &done);
    return attribute;
  }
  COORD Cursor() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(buffer_, &info);
    return info.dwCursorPosition;
  }

  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  HANDLE saved_output_ = nullptr;
};

std::u16string Padded(std::u16string text) {
  text.resize(kColumns, u' ');
  return text;
}

TEST_F(ConsoleDevice, TakesTheWindowAndAttributeAsFound) {
  platform::win32::ConsoleDevice device;
  const console::Window w = device.VisibleWindow();
  EXPECT_EQ(w.left, 1);
  EXPECT_EQ(w.top, 4);
  EXPECT_EQ(w.right, kColumns);
  EXPECT_EQ(w.bottom, 9);
  EXPECT_EQ(device.Attribute(), kAttribute);
  EXPECT_EQ(device.GetCursor(), (console::CellPosition{6, 5}));
}

TEST_F(ConsoleDevice, ClearsOnlyTheWindow) {
  platform::win32::ConsoleDevice device;
  console::CellScreen screen(device);
  screen.ClrScr();
  EXPECT_EQ(Row(2), Padded(u"####################"));
  for (SHORT row = 3; row <= 8; ++row) EXPECT_EQ(Row(row), Padded(u"")) << row;
  EXPECT_EQ(Row(9), Padded(u"####################"));
  EXPECT_EQ(AttributeAt(0, 3), kAttribute);
  EXPECT_EQ(Cursor().X, 0);
  EXPECT_EQ(Cursor().Y, 3);
}

// Cyrillic in code page 866 whatever the output code page is, which is put back after.
TEST_F(ConsoleDevice, ShowsCodePage866AndPutsTheCodePageBack) {
  SetConsoleOutputCP(437);
  platform::win32::ConsoleDevice device;
  console::CellScreen screen(device);
  screen.ClrScr();
  static constexpr auto kText = console::Cp866("Ввод: Ёж");
  screen.BeginPlacing();
  screen.PlaceBytes(kText.bytes, kText.size);
  screen.EndPlacing();
  EXPECT_EQ(Row(3), Padded(u"Ввод: Ёж"));
  EXPECT_EQ(GetConsoleOutputCP(), 437u);
  EXPECT_EQ(Cursor().X, 8);
}

// 45 bytes in a 20-column window of 6 rows, from its fifth row: wrap at the last column,
// two scrolls; the rows outside the window stay.
TEST_F(ConsoleDevice, WrapsAndScrollsInsideTheWindow) {
  platform::win32::ConsoleDevice device;
  console::CellScreen screen(device);
  screen.ClrScr();
  SetConsoleCursorPosition(buffer_, COORD{0, 7});
  const std::string text = "abcdefghijklmnopqrstABCDEFGHIJKLMNOPQRST01234";
  screen.BeginPlacing();
  screen.PlaceBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  screen.EndPlacing();
  EXPECT_EQ(Row(2), Padded(u"####################"));
  EXPECT_EQ(Row(6), Padded(u"abcdefghijklmnopqrst"));
  EXPECT_EQ(Row(7), Padded(u"ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(Row(8), Padded(u"01234"));
  EXPECT_EQ(Row(9), Padded(u"####################"));
  EXPECT_EQ(AttributeAt(19, 8), kAttribute);
  EXPECT_EQ(Cursor().X, 5);
  EXPECT_EQ(Cursor().Y, 8);
}

// The buffer made smaller between two flushes (as dragging the window's edge does): the
// next flush gives it its start-up size back and goes on at the cell where the last one
// ended, so no text is cut at the smaller width or piled onto one row.
TEST_F(ConsoleDevice, ShrunkBufferGetsItsSizeBack) {
  const COORD shrunk_sizes[] = {{12, kRows}, {kColumns, 5}, {8, 3}};
  for (const COORD size : shrunk_sizes) {
    SCOPED_TRACE(std::to_string(size.X) + "x" + std::to_string(size.Y));
    SetConsoleScreenBufferSize(buffer_, COORD{kColumns, kRows});
    SetConsoleWindowInfo(buffer_, TRUE, &kWindow);
    platform::win32::ConsoleDevice device;
    console::CellScreen screen(device);
    screen.ClrScr();
    const std::string first = "abcdefghij\r\n0123456789";
    screen.BeginPlacing();
    screen.PlaceBytes(reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    screen.EndPlacing();

    const SMALL_RECT fits{0, 0, static_cast<SHORT>(size.X - 1), static_cast<SHORT>(size.Y - 1)};
    SetConsoleWindowInfo(buffer_, TRUE, &fits);
    ASSERT_TRUE(SetConsoleScreenBufferSize(buffer_, size));

    const std::string second = "ABCDEFGHIJKLMNOPQRSTUV\r\nend";
    screen.BeginPlacing();
    screen.PlaceBytes(reinterpret_cast<const std::uint8_t*>(second.data()), second.size());
    screen.EndPlacing();
    CONSOLE_SCREEN_BUFFER_INFO info;
    ASSERT_TRUE(GetConsoleScreenBufferInfo(buffer_, &info));
    EXPECT_EQ(info.dwSize.X, kColumns);
    EXPECT_EQ(info.dwSize.Y, kRows);
    // (What lay outside the smaller buffer the console itself has lost.)
    EXPECT_EQ(Row(4).substr(10), u"ABCDEFGHIJ");
    EXPECT_EQ(Row(5), Padded(u"KLMNOPQRSTUV"));
    EXPECT_EQ(Row(6), Padded(u"end"));
    EXPECT_EQ(Cursor().X, 3);
    EXPECT_EQ(Cursor().Y, 6);
  }
}

}  // namespace
