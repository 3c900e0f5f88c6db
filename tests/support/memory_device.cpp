/*
 * Keeps the screen as one row-major array of cells, addressed by columns and rows that count from
 * 1, and carries out cursor moves, stores, fills and scrolls on it. Fills and stores go through
 * Clip, which turns a request into a start index and a cell count, so their copying needs no
 * further checks. Scrolling clips its window itself, moves rows up and leaves the bottom one to
 * FillRow.
 */
#include "support/memory_device.h"

#include <algorithm>

namespace console {

// Sizes below 1 are raised to 1, so the buffer has at least one cell; the window is kept as given.
// Both arrays are sized from the raised members, which are declared ahead of them.
MemoryDevice::MemoryDevice(int columns, int rows, const Window& window, std::uint8_t attribute)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      window_(window),
      attribute_(attribute),
      cursor_{window.left, window.top},
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_),
             Cell{32, attribute}),
      blank_row_(static_cast<std::size_t>(columns_), Cell{32, attribute}) {}

void MemoryDevice::SetCursor(CellPosition position) {
  cursor_ = position;
  ++set_cursor_count_;
}

// Each operation clips its columns to the buffer first and then works on plain runs of
// cells: a whole scroll of the 80x25 window is 24 row copies, not 2,000 checked cells.
inline MemoryDevice::Span MemoryDevice::Clip(int row, long long left, long long width) const {
  if (row < 1 || row > rows_ || width <= 0) return {0, 0, 0};
  const long long first = std::max(left, 1LL);
  // One past the last column kept. With 80 columns, left -2 and width 5, first is 1 and end is 3:
  // two cells remain and three were skipped.
  const long long end = std::min(left + width, static_cast<long long>(columns_) + 1);
  if (first >= end) return {0, 0, 0};
  return {Index(static_cast<int>(first), row), static_cast<std::size_t>(end - first),
          static_cast<std::size_t>(first - left)};
}

void MemoryDevice::FillRow(int row, int left, int width) {
  const Span span = Clip(row, left, width);
  std::copy_n(blank_row_.data(), span.count, cells_.data() + span.index);
}

void MemoryDevice::StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) {
  ++store_count_;
  const Span span = Clip(start.row, start.column, static_cast<long long>(count));
  Cell* cell = cells_.data() + span.index;
  // Bytes cut off on the left are passed over, so the rest keep their columns.
  const std::uint8_t* from = bytes + span.skipped;
  const std::uint8_t attribute = attribute_;
  for (std::size_t i = 0; i < span.count; ++i) cell[i] = Cell{from[i], attribute};
}

void MemoryDevice::ScrollUp(const Window& window) {
  ++scroll_count_;
  const int left = std::max(window.left, 1), right = std::min(window.right, columns_);
  const int top = std::max(window.top, 1), bottom = std::min(window.bottom, rows_);
  // Must come before the width is made unsigned: a negative one would become huge.
  if (left > right || top > bottom) return;
  const auto width = static_cast<std::size_t>(right - left + 1);
  if (width == static_cast<std::size_t>(columns_)) {
    // Whole rows lie end to end: one copy moves them all (each copy is range-checked
    // under the sanitizers).
    const Cell* below = cells_.data() + Index(1, top + 1);
    std::copy(below, below + width * static_cast<std::size_t>(bottom - top),
              cells_.data() + Index(1, top));
  } else {
    // Top to bottom, so that each row is read before it is overwritten.
    for (int row = top; row < bottom; ++row) {
      const Cell* below = cells_.data() + Index(left, row + 1);
      std::copy(below, below + width, cells_.data() + Index(left, row));
    }
  }
  FillRow(bottom, left, right - left + 1);
}

void MemoryDevice::FillBuffer(std::uint8_t byte, std::uint8_t attribute) {
  // The blank row is untouched, so later fills still use the construction attribute.
  std::fill(cells_.begin(), cells_.end(), Cell{byte, attribute});
}

Cell MemoryDevice::CellAt(int column, int row) const {
  return Inside(column, row) ? At(column, row) : Cell{32, 0};
}

std::string MemoryDevice::RowText(int row) const {
  return RowText(row, 1, columns_);
}

std::string MemoryDevice::RowText(int row, int left, int width) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  // Columns outside the buffer give blanks, so the text keeps its full width.
  for (int column = left; column < left + width; ++column) {
    text.push_back(static_cast<char>(CellAt(column, row).byte));
  }
  return text;
}

void MemoryDevice::ResetCounts() {
  set_cursor_count_ = store_count_ = scroll_count_ = present_count_ = 0;
}

}  // namespace console
