// The cell grid of a Windows console: the screen buffer of standard output, written with
// the console's own cell functions.
//
// The window is the part of the buffer visible at start-up and the text attribute is the
// one in effect then; both stay fixed for the run. Only cells of the window are touched.
// The standard output handle is asked for anew by every operation.
//
// Every byte is stored as the character code page 866 gives it: the output code page is
// switched to 866 before the first byte of an operation is stored, and the code page found
// then is put back by Present(), so that the user's setting is in force whenever the
// program waits for a key or has ended.
//
// A screen buffer made smaller during the run (Windows does that when the window's edge is
// dragged) gets its start-up size back before the next cell is written or the cursor is
// read, and the cursor goes back to the cell the layer left it at, so that the window's
// cells go on at the size the run started with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen/cell_device.h"

namespace platform::win32 {

class ConsoleDevice final : public console::CellDevice {
 public:
  // Takes the window and the attribute from standard output's screen buffer.
  ConsoleDevice();

  console::Window VisibleWindow() override { return window_; }
  console::CellPosition GetCursor() override;
  void SetCursor(console::CellPosition position) override;
  void FillRow(int row, int left, int width) override;
  void StoreBytes(console::CellPosition start, const std::uint8_t* bytes,
                  std::size_t count) override;
  void ScrollUp(const console::Window& window) override;
  // Puts the output code page back if an operation switched it.
  void Present() override;

  std::uint16_t Attribute() const { return attribute_; }

 private:
  void UseCodePage866();
  // The screen buffer's start-up size back where it is smaller now; true when it was
  // given back.
  bool KeepStartUpSize(short columns, short rows);
  void KeepStartUpSize();

  console::Window window_;
  short buffer_columns_ = 0, buffer_rows_ = 0;  // the screen buffer's size at start-up
  console::CellPosition cursor_set_;            // where the layer put the cursor last
  std::uint16_t attribute_ = 0x07;
  unsigned saved_code_page_ = 0;  // 0: not switched
};

// True when the handle is a console screen buffer.
bool IsConsoleOutput(void* handle);

}  // namespace platform::win32
