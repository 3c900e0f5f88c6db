#include "support/memory_device.h"

#include <algorithm>

namespace console {

MemoryDevice::MemoryDevice(int columns, int rows, const Window& window, std::uint8_t attribute)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      window_(window),
      attribute_(attribute),
      cursor_{window.left, window.top},
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_),
             Cell{32, attribute}) {}

void MemoryDevice::SetCursor(CellPosition position) {
  cursor_ = position;
  ++set_cursor_count_;
}

void MemoryDevice::FillRow(int row, int left, int width) {
  for (int column = left; column < left + width; ++column) {
    if (Inside(column, row)) At(column, row) = Cell{32, attribute_};
  }
}

void MemoryDevice::StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) {
  ++store_count_;
  for (std::size_t i = 0; i < count; ++i) {
    const int column = start.column + static_cast<int>(i);
    if (Inside(column, start.row)) At(column, start.row) = Cell{bytes[i], attribute_};
  }
}

void MemoryDevice::ScrollUp(const Window& window) {
  ++scroll_count_;
  const int left = std::max(window.left, 1), right = std::min(window.right, columns_);
  const int top = std::max(window.top, 1), bottom = std::min(window.bottom, rows_);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column <= right; ++column) At(column, row) = At(column, row + 1);
  }
  if (bottom >= top) FillRow(bottom, left, right - left + 1);
}

void MemoryDevice::FillBuffer(std::uint8_t byte, std::uint8_t attribute) {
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
  for (int column = left; column < left + width; ++column) {
    text.push_back(static_cast<char>(CellAt(column, row).byte));
  }
  return text;
}

void MemoryDevice::ResetCounts() {
  set_cursor_count_ = store_count_ = scroll_count_ = present_count_ = 0;
}

}  // namespace console
