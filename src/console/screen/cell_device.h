// A grid of character cells with a cursor: the console operations the screen layer needs.
//
// Coordinates are 1-based (column, row) cells of the device's buffer. Implemented by the
// terminal (ANSI/VT output) and by an in-memory grid for tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

struct CellPosition {
  int column = 1;
  int row = 1;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The console window: the part of the buffer visible at start-up, fixed for the run.
struct Window {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

class CellDevice {
 public:
  virtual ~CellDevice() = default;
  // The visible window and the text attribute are taken once, at start-up.
  virtual Window VisibleWindow() = 0;
  virtual CellPosition GetCursor() = 0;
  virtual void SetCursor(CellPosition position) = 0;
  // Fills `width` cells from (left, row) with blanks in the text attribute.
  virtual void FillRow(int row, int left, int width) = 0;
  // Stores bytes as characters in consecutive cells of one row, giving no meaning to
  // control bytes and without moving the cursor. The run never passes the row's end.
  virtual void StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) = 0;
  // Rows top+1..bottom of the window move up by one; the bottom row becomes blank.
  virtual void ScrollUp(const Window& window) = 0;
  // Hands whatever the device has buffered to the user's screen.
  virtual void Present() {}
};

}  // namespace console
