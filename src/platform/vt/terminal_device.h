// The cell grid of a terminal, drawn with ANSI/VT control sequences.
//
// The window is the terminal's screen at start-up (rows × columns), fixed for the run;
// the text attribute is whatever colours are in effect (no colour is ever sent). The
// cursor is the layer's own: the device tracks where the terminal's cursor is and moves
// it only when the next bytes go elsewhere, and once more at the end of Present, so that
// between two operations the terminal's cursor is the layer's cursor. Everything is
// collected in one buffer and written with one write per Present.
//
// Sequences sent (and nothing else; the terminal is in raw mode, so LF is a pure line
// feed):
//   CR, LF, BS                  cursor to column 1, one row down, one column left
//   CSI row ; col H             cursor position (CSI H for the top-left cell)
//   CSI n A / B / C / D         cursor up / down / right / left n cells
//   CSI col G                   cursor to a column of the same row
//   CSI 2 K                     clear the cursor's row (the scrollback is left alone)
//   CSI K, CSI n X              clear to the end of the row, clear n cells
//   LF on the bottom row        scroll the screen up: the top row goes to the scrollback
//   CSI top ; bottom r, CSI r   scroll region, only for a window smaller than the screen
// Stored bytes are sent as their code page 866 characters in the terminal's charset,
// control bytes as the console font's glyphs, so no stored byte acts as a control.
// After the last column is filled, the terminal's cursor is taken as unknown (terminals
// differ in when they wrap), and the next move is absolute.
//
// The device keeps a copy of every cell of the screen, so that after the run was stopped
// and continued (the shell will have written over the window meanwhile) the next Present,
// or the next move, first draws every row again from the copy: CSI row H, the row's bytes
// up to its last non-blank cell, CSI K. A screen of more than kMaxCells cells keeps no
// copy; there the cursor is only taken as unknown after a stop.
//
// The host gives the bytes' destination, the terminal's size, the cell forms of its
// charset and, where the run can be stopped and continued, the count of resumes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen/cell_device.h"
#include "platform/byte_sink.h"
#include "platform/flushing_buffer.h"
#include "platform/vt/cp866_forms.h"

namespace platform::vt {

class TerminalDevice final : public console::CellDevice {
 public:
  // `resume_count` (null where the run is never stopped) counts the times the terminal was
  // taken again after a stop: whenever it changes, the window is drawn again.
  TerminalDevice(ByteSink sink, int rows, int columns, const EncodedForm* cell_forms,
                 unsigned (*resume_count)() = nullptr);

  console::Window VisibleWindow() override { return {1, 1, columns_, rows_}; }
  console::CellPosition GetCursor() override { return cursor_; }
  void SetCursor(console::CellPosition position) override { cursor_ = Clamped(position); }
  void FillRow(int row, int left, int width) override;
  void StoreBytes(console::CellPosition start, const std::uint8_t* bytes,
                  std::size_t count) override;
  void ScrollUp(const console::Window& window) override;
  // The terminal's cursor goes to the layer's cursor; the buffer is written out.
  void Present() override;

 private:
  static constexpr int kAnyColumn = 0;
  // Moves the terminal's cursor to (column, row) with the shortest sequence available;
  // kAnyColumn when only the row matters.
  void MoveTo(int row, int column);
  console::CellPosition Clamped(console::CellPosition position) const;
  void Append(const char* bytes, std::size_t size) { out_.Append(bytes, size); }
  // After the run was continued: every row again, from the copy of the cells.
  void CatchUpAfterResume();
  void DrawEveryRow();
  std::uint8_t* CellsOfRow(int row) { return cells_ + (row - 1) * columns_; }

  int rows_, columns_;
  const EncodedForm* cell_forms_;
  unsigned (*resume_count_)();
  console::CellPosition cursor_;    // the layer's cursor
  console::CellPosition terminal_;  // the terminal's cursor, when known
  bool terminal_known_ = false;     // unknown at start and after the last column is filled
  unsigned resumes_seen_ = 0;       // the session's resume count the cursor was known at
  FlushingBuffer<8192> out_;
  bool keeps_cells_ = false;  // the screen fits in the copy

 public:
  static constexpr std::size_t kMaxCells = 1 << 17;

 private:
  std::uint8_t cells_[kMaxCells];  // row by row, code page 866 bytes; after the rest
};

}  // namespace platform::vt
