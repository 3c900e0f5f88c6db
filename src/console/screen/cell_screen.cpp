#include "console/screen/cell_screen.h"

#include "console/control_bytes.h"

namespace console {
namespace {

// Every byte except these four is stored as a character, 9 (Tab) included.
bool IsOrdinary(std::uint8_t b) {
  return b != kBell && b != kBackspace && b != kLineFeed && b != kCarriageReturn;
}

}  // namespace

CellScreen::CellScreen(CellDevice& device)
    : device_(device), window_(device.VisibleWindow()), cursor_{window_.left, window_.top} {}

void CellScreen::ClrScr() {
  for (int row = window_.top; row <= window_.bottom; ++row) {
    device_.FillRow(row, window_.left, window_.Width());
  }
  cursor_ = {window_.left, window_.top};
  device_.SetCursor(cursor_);
  device_.Present();
}

void CellScreen::BeginPlacing() {
  cursor_ = device_.GetCursor();
}

void CellScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  std::size_t i = 0;
  while (i < count) {
    const std::uint8_t b = bytes[i];
    if (IsOrdinary(b)) {
      i += StoreRun(bytes + i, count - i);
    } else {
      switch (b) {
        case kBackspace:
          if (cursor_.column > window_.left) --cursor_.column;
          break;
        case kLineFeed:
          ++cursor_.row;
          break;
        case kCarriageReturn:
          cursor_.column = window_.left;
          break;
        default:  // 7: no sound, no cell
          break;
      }
      ++i;
    }
    KeepInWindow();
  }
}

std::size_t CellScreen::StoreRun(const std::uint8_t* bytes, std::size_t count) {
  // A cursor taken from the device may lie outside the window. Right of it, one byte is
  // stored and then wraps; below it, one byte is stored and then the window scrolls, so
  // the next byte goes to another row.
  const int room = window_.right - cursor_.column + 1;
  std::size_t n = (room > 1 && cursor_.row <= window_.bottom) ? static_cast<std::size_t>(room) : 1;
  if (n > count) n = count;
  std::size_t ordinary = 0;
  while (ordinary < n && IsOrdinary(bytes[ordinary])) ++ordinary;
  device_.StoreBytes(cursor_, bytes, ordinary);
  cursor_.column += static_cast<int>(ordinary);
  return ordinary;
}

void CellScreen::KeepInWindow() {
  // The wrap comes as soon as the last column is filled, not when the next byte arrives.
  if (cursor_.column > window_.right) {
    cursor_.column = window_.left;
    ++cursor_.row;
  }
  while (cursor_.row > window_.bottom) {
    ScrollWindowUp();
    --cursor_.row;
  }
}

void CellScreen::ScrollWindowUp() {
  device_.ScrollUp(window_);
}

void CellScreen::EndPlacing() {
  device_.SetCursor(cursor_);
  device_.Present();
}

void CellScreen::DeliverHeld() {
  device_.Present();
}

}  // namespace console
