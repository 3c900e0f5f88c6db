/*
 * Draws text cells straight into the console's screen buffer, using the window, attribute and size
 * recorded by the constructor. Filling, storing and scrolling first restore a shrunken buffer,
 * which also puts the cursor back at cursor_set_. Storing bytes leaves the output code page
 * switched until Present, so a caller ends a batch of output with Present.
 */
#include "platform/win32/console_device.h"

#include <windows.h>

namespace platform::win32 {

using console::CellPosition;
using console::Window;

namespace {

constexpr unsigned kCodePage866 = 866;

HANDLE Output() {
  return GetStdHandle(STD_OUTPUT_HANDLE);
}

// Cells are 1-based for the layer, 0-based for the console.
COORD ConsoleCell(int column, int row) {
  return COORD{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
}

}  // namespace

// The query succeeds only for a screen buffer; a file or pipe fails it.
bool IsConsoleOutput(void* handle) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return GetConsoleScreenBufferInfo(static_cast<HANDLE>(handle), &info) != 0;
}

ConsoleDevice::ConsoleDevice() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  // If the query fails, the recorded size stays 0 by 0, which no buffer is smaller than, so no
  // resize is tried later.
  if (GetConsoleScreenBufferInfo(Output(), &info)) {
    // The console's edges are 0-based and inclusive: 0, 0, 79, 24 becomes 1, 1, 80, 25.
    window_ = Window{info.srWindow.Left + 1, info.srWindow.Top + 1, info.srWindow.Right + 1,
                     info.srWindow.Bottom + 1};
    attribute_ = info.wAttributes & 0xFF;
    buffer_columns_ = info.dwSize.X;
    buffer_rows_ = info.dwSize.Y;
    cursor_set_ = {info.dwCursorPosition.X + 1, info.dwCursorPosition.Y + 1};
  }
}

bool ConsoleDevice::KeepStartUpSize(short columns, short rows) {
  if (columns >= buffer_columns_ && rows >= buffer_rows_) return false;
  // Each dimension takes the larger value, so one that grew is kept: started at 80 by 300 and now
  // 100 by 200, the buffer becomes 100 by 300.
  const COORD size{columns > buffer_columns_ ? columns : buffer_columns_,
                   rows > buffer_rows_ ? rows : buffer_rows_};
  if (!SetConsoleScreenBufferSize(Output(), size)) return false;
  // The console moved the cursor into the smaller buffer: back where the layer left it.
  SetCursor(cursor_set_);
  return true;
}

void ConsoleDevice::KeepStartUpSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(Output(), &info)) KeepStartUpSize(info.dwSize.X, info.dwSize.Y);
}

CellPosition ConsoleDevice::GetCursor() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(Output(), &info)) return {window_.left, window_.top};
  // After a restore, info still holds the position from before it, so the remembered cell is the
  // answer.
  if (KeepStartUpSize(info.dwSize.X, info.dwSize.Y)) return cursor_set_;
  return {info.dwCursorPosition.X + 1, info.dwCursorPosition.Y + 1};
}

void ConsoleDevice::SetCursor(CellPosition position) {
  cursor_set_ = position;
  SetConsoleCursorPosition(Output(), ConsoleCell(position.column, position.row));
}

void ConsoleDevice::FillRow(int row, int left, int width) {
  KeepStartUpSize();
  DWORD done = 0;
  const COORD start = ConsoleCell(left, row);
  FillConsoleOutputAttribute(Output(), attribute_, static_cast<DWORD>(width), start, &done);
  FillConsoleOutputCharacterA(Output(), ' ', static_cast<DWORD>(width), start, &done);
}

void ConsoleDevice::StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return;
  KeepStartUpSize();
  // The A function below reads bytes in the current output code page, so the switch must come
  // first.
  UseCodePage866();
  // A run never passes the end of a window row, so it is at most a row of cells.
  WORD attributes[256];
  DWORD done = 0;
  while (count > 0) {
    const std::size_t n = count < 256 ? count : 256;
    for (std::size_t i = 0; i < n; ++i) attributes[i] = attribute_;
    // A run over 256 goes in pieces: 300 bytes from column 1 are written as 256 at column 1, then
    // 44 at column 257.
    const COORD cell = ConsoleCell(start.column, start.row);
    WriteConsoleOutputCharacterA(Output(), reinterpret_cast<const char*>(bytes),
                                 static_cast<DWORD>(n), cell, &done);
    WriteConsoleOutputAttribute(Output(), attributes, static_cast<DWORD>(n), cell, &done);
    bytes += n;
    count -= n;
    start.column += static_cast<int>(n);
  }
}

void ConsoleDevice::ScrollUp(const Window& window) {
  KeepStartUpSize();
  // The moved block starts one row below the window's top. For rows 1 to 25 it is 0-based rows 1
  // to 24, moved to row 0; row 24 is left to the fill.
  const SMALL_RECT scroll{static_cast<SHORT>(window.left - 1), static_cast<SHORT>(window.top),
                          static_cast<SHORT>(window.right - 1),
                          static_cast<SHORT>(window.bottom - 1)};
  const SMALL_RECT clip{static_cast<SHORT>(window.left - 1), static_cast<SHORT>(window.top - 1),
                        static_cast<SHORT>(window.right - 1),
                        static_cast<SHORT>(window.bottom - 1)};
  CHAR_INFO fill;
  fill.Char.AsciiChar = ' ';
  fill.Attributes = attribute_;
  ScrollConsoleScreenBufferA(Output(), &scroll, &clip, ConsoleCell(window.left, window.top), &fill);
}

void ConsoleDevice::Present() {
  if (saved_code_page_ == 0) return;
  SetConsoleOutputCP(saved_code_page_);
  saved_code_page_ = 0;
}

void ConsoleDevice::UseCodePage866() {
  // A nonzero value means a switch is already pending; saving again would record 866 and lose the
  // user's page.
  if (saved_code_page_ != 0) return;
  saved_code_page_ = GetConsoleOutputCP();
  if (saved_code_page_ == 0) return;  // no code page to switch
  if (saved_code_page_ != kCodePage866) SetConsoleOutputCP(kCodePage866);
}

}  // namespace platform::win32
