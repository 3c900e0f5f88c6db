// A cell device in memory: a buffer of cells, at least as large as its window, with a
// cursor. Used by tests, benchmarks and fuzzers in place of a terminal.
//
// Cells outside the buffer are ignored by every operation, so a cursor anywhere does no
// harm. The buffer is allocated once, at construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen/cell_device.h"

namespace console {

struct Cell {
  std::uint8_t byte = 32;
  std::uint8_t attribute = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class MemoryDevice final : public CellDevice {
 public:
  static constexpr std::uint8_t kDefaultAttribute = 0x07;  // light grey on black

  // A buffer of `columns` x `rows` cells, all blank in `attribute`, holding `window`.
  // The cursor starts at the window's top-left cell.
  MemoryDevice(int columns, int rows, const Window& window,
               std::uint8_t attribute = kDefaultAttribute);
  // A buffer that is exactly the window 1..columns x 1..rows.
  MemoryDevice(int columns, int rows, std::uint8_t attribute = kDefaultAttribute)
      : MemoryDevice(columns, rows, Window{1, 1, columns, rows}, attribute) {}

  Window VisibleWindow() override { return window_; }
  CellPosition GetCursor() override { return cursor_; }
  void SetCursor(CellPosition position) override;
  void FillRow(int row, int left, int width) override;
  void StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) override;
  void ScrollUp(const Window& window) override;
  void Present() override { ++present_count_; }

  // Fills every cell of the buffer, inside and outside the window, with one byte and
  // attribute: a background that shows which cells an operation touched.
  void FillBuffer(std::uint8_t byte, std::uint8_t attribute);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  CellPosition cursor() const { return cursor_; }
  // The cell at (column, row); a blank in attribute 0 outside the buffer.
  Cell CellAt(int column, int row) const;
  // The bytes of one whole buffer row; empty outside the buffer.
  std::string RowText(int row) const;
  // The bytes of `width` cells of a row from `left` on.
  std::string RowText(int row, int left, int width) const;

  // How often each operation was called: for checks that a flush moves the cursor once
  // and stores a run in one operation.
  int set_cursor_count() const { return set_cursor_count_; }
  int store_count() const { return store_count_; }
  int scroll_count() const { return scroll_count_; }
  int present_count() const { return present_count_; }
  void ResetCounts();

 private:
  bool Inside(int column, int row) const {
    return column >= 1 && column <= columns_ && row >= 1 && row <= rows_;
  }
  // Inlined even under the sanitizers: every store and scroll goes through both.
  __attribute__((always_inline)) std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1);
  }
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  // The part of `width` cells of a row from `left` on that lies in the buffer: where it
  // starts in cells_, how many cells, and how many were cut off on the left.
  struct Span {
    std::size_t index, count, skipped;
  };
  __attribute__((always_inline)) Span Clip(int row, long long left, long long width) const;

  int columns_;
  int rows_;
  Window window_;
  std::uint8_t attribute_;
  CellPosition cursor_;
  std::vector<Cell> cells_;
  std::vector<Cell> blank_row_;  // one row of blanks: FillRow copies from it
  int set_cursor_count_ = 0;
  int store_count_ = 0;
  int scroll_count_ = 0;
  int present_count_ = 0;
};

}  // namespace console
