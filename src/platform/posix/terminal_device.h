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
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen/cell_device.h"
#include "platform/posix/charset.h"

namespace console {

class TerminalDevice final : public CellDevice {
 public:
  TerminalDevice(int fd, int rows, int columns, const LocaleCharset& charset);
  // The size of the terminal behind fd; 24 rows of 80 columns when it reports none.
  static void QuerySize(int fd, int& rows, int& columns);

  Window VisibleWindow() override { return {1, 1, columns_, rows_}; }
  CellPosition GetCursor() override { return cursor_; }
  void SetCursor(CellPosition position) override { cursor_ = Clamped(position); }
  void FillRow(int row, int left, int width) override;
  void StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) override;
  void ScrollUp(const Window& window) override;
  // The terminal's cursor goes to the layer's cursor; the buffer is written out.
  void Present() override;

 private:
  static constexpr int kAnyColumn = 0;
  // Moves the terminal's cursor to (column, row) with the shortest sequence available;
  // kAnyColumn when only the row matters.
  void MoveTo(int row, int column);
  CellPosition Clamped(CellPosition position) const;
  void Append(const char* bytes, std::size_t size);
  void Send();
  // After the run was continued: every row again, from the copy of the cells.
  void CatchUpAfterResume();
  void DrawEveryRow();
  std::uint8_t* CellsOfRow(int row) { return cells_ + (row - 1) * columns_; }

  int fd_;
  int rows_, columns_;
  const LocaleCharset* charset_;
  CellPosition cursor_;          // the layer's cursor
  CellPosition terminal_;        // the terminal's cursor, when known
  bool terminal_known_ = false;  // unknown at start and after the last column is filled
  char buffer_[8192];
  std::size_t count_ = 0;
  unsigned resumes_seen_ = 0;  // the session's resume count the cursor was known at
  bool failed_ = false;        // a failed write ends the output; the program goes on
  bool keeps_cells_ = false;   // the screen fits in the copy

 public:
  static constexpr std::size_t kMaxCells = 1 << 17;

 private:
  std::uint8_t cells_[kMaxCells];  // row by row, code page 866 bytes; after the rest
};

}  // namespace console
