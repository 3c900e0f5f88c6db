#include "platform/vt/terminal_device.h"

#include <cstring>

namespace platform::vt {

using console::CellPosition;
using console::Window;

namespace {

// A short control sequence under construction.
struct Sequence {
  char bytes[48];
  std::size_t size = 0;

  Sequence& Text(const char* text) {
    while (*text != '\0') bytes[size++] = *text++;
    return *this;
  }
  Sequence& Repeat(char c, int times) {
    for (int i = 0; i < times; ++i) bytes[size++] = c;
    return *this;
  }
  Sequence& Number(int value) {
    char digits[12];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (n > 0) bytes[size++] = digits[--n];
    return *this;
  }
  // CSI n <final>, with n left out where it is the default 1.
  Sequence& Csi(int n, char final_byte) {
    Text("\x1b[");
    if (n != 1) Number(n);
    bytes[size++] = final_byte;
    return *this;
  }
  Sequence& Then(const Sequence& other) {
    std::memcpy(bytes + size, other.bytes, other.size);
    size += other.size;
    return *this;
  }
};

Sequence AbsolutePosition(int row, int column) {
  Sequence s;
  s.Text("\x1b[");
  if (row != 1 || column != 1) s.Number(row);
  if (column != 1) s.Text(";").Number(column);
  return s.Text("H");
}

// From a known column to another one on the same row.
Sequence Horizontal(int from, int to) {
  Sequence best;
  if (from == to) return best;
  if (to == 1) return best.Text("\r");
  best.Csi(to, 'G');
  Sequence relative;
  if (to < from && from - to <= 4)
    relative.Repeat('\b', from - to);
  else
    relative.Csi(to > from ? to - from : from - to, to > from ? 'C' : 'D');
  return relative.size < best.size ? relative : best;
}

// From a known row to another one; never past the bottom row, so LF does not scroll.
Sequence Vertical(int from, int to) {
  Sequence s;
  if (to > from && to - from <= 3) return s.Repeat('\n', to - from);
  if (to > from) return s.Csi(to - from, 'B');
  if (to < from) return s.Csi(from - to, 'A');
  return s;
}

}  // namespace

TerminalDevice::TerminalDevice(ByteSink sink, int rows, int columns, const EncodedForm* cell_forms,
                               unsigned (*resume_count)())
    : rows_(rows),
      columns_(columns),
      cell_forms_(cell_forms),
      resume_count_(resume_count),
      out_(sink) {
  keeps_cells_ = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_) <= kMaxCells;
  if (keeps_cells_) std::memset(cells_, ' ', static_cast<std::size_t>(rows_ * columns_));
}

CellPosition TerminalDevice::Clamped(CellPosition p) const {
  if (p.column < 1) p.column = 1;
  if (p.column > columns_) p.column = columns_;
  if (p.row < 1) p.row = 1;
  if (p.row > rows_) p.row = rows_;
  return p;
}

void TerminalDevice::CatchUpAfterResume() {
  if (resume_count_ == nullptr || resumes_seen_ == resume_count_()) return;
  resumes_seen_ = resume_count_();
  terminal_known_ = false;
  if (keeps_cells_) DrawEveryRow();
}

void TerminalDevice::DrawEveryRow() {
  for (int row = 1; row <= rows_; ++row) {
    const std::uint8_t* cells = CellsOfRow(row);
    int used = columns_;
    while (used > 0 && cells[used - 1] == ' ') --used;
    const Sequence position = AbsolutePosition(row, 1);
    Append(position.bytes, position.size);
    for (int column = 0; column < used; ++column) {
      const EncodedForm& form = cell_forms_[cells[column]];
      Append(form.bytes, form.size);
    }
    if (used < columns_) Append("\x1b[K", 3);
  }
  terminal_known_ = false;
}

void TerminalDevice::MoveTo(int row, int column) {
  CatchUpAfterResume();
  if (terminal_known_ && terminal_.row == row &&
      (column == kAnyColumn || terminal_.column == column))
    return;
  const int target_column =
      column != kAnyColumn ? column : (terminal_known_ ? terminal_.column : 1);
  Sequence best = AbsolutePosition(row, target_column);
  if (terminal_known_) {
    Sequence relative = Horizontal(terminal_.column, target_column);
    relative.Then(Vertical(terminal_.row, row));
    if (relative.size < best.size) best = relative;
  }
  Append(best.bytes, best.size);
  terminal_ = {target_column, row};
  terminal_known_ = true;
}

void TerminalDevice::FillRow(int row, int left, int width) {
  if (row < 1 || row > rows_ || width <= 0) return;
  if (keeps_cells_) {
    const int first = left < 1 ? 1 : left;
    const int last = left + width - 1 > columns_ ? columns_ : left + width - 1;
    if (last >= first)
      std::memset(CellsOfRow(row) + first - 1, ' ', static_cast<std::size_t>(last - first + 1));
  }
  if (left <= 1 && left + width - 1 >= columns_) {
    MoveTo(row, kAnyColumn);
    Append("\x1b[2K", 4);
    return;
  }
  MoveTo(row, left);
  Sequence s;
  if (left + width - 1 >= columns_)
    s.Text("\x1b[K");
  else
    s.Csi(width, 'X');
  Append(s.bytes, s.size);
}

void TerminalDevice::StoreBytes(CellPosition start, const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return;
  start = Clamped(start);
  if (count > static_cast<std::size_t>(columns_ - start.column + 1))
    count = static_cast<std::size_t>(columns_ - start.column + 1);
  MoveTo(start.row, start.column);
  if (keeps_cells_) std::memcpy(CellsOfRow(start.row) + start.column - 1, bytes, count);
  for (std::size_t i = 0; i < count; ++i) {
    const EncodedForm& form = cell_forms_[bytes[i]];
    Append(form.bytes, form.size);
  }
  terminal_.column += static_cast<int>(count);
  // With the last column filled, terminals differ on where the cursor is.
  if (terminal_.column > columns_) terminal_known_ = false;
}

void TerminalDevice::ScrollUp(const Window& window) {
  CatchUpAfterResume();  // the copy is drawn before it moves
  if (keeps_cells_ && window.top >= 1 && window.bottom <= rows_ && window.top < window.bottom) {
    const auto row_size = static_cast<std::size_t>(columns_);
    std::memmove(CellsOfRow(window.top), CellsOfRow(window.top + 1),
                 row_size * static_cast<std::size_t>(window.bottom - window.top));
    std::memset(CellsOfRow(window.bottom), ' ', row_size);
  }
  if (window.top <= 1 && window.bottom >= rows_) {
    // A line feed on the bottom row scrolls the whole screen; the top row goes to the
    // scrollback and the new bottom row is blank in the colours in effect.
    MoveTo(rows_, kAnyColumn);
    Append("\n", 1);
    return;
  }
  // A window smaller than the screen: scroll its rows within a scroll region (which
  // spans the full width of the screen).
  Sequence s;
  s.Text("\x1b[").Number(window.top).Text(";").Number(window.bottom).Text("r");
  s.Then(AbsolutePosition(window.bottom, 1)).Text("\n\x1b[r");
  Append(s.bytes, s.size);
  terminal_known_ = false;  // setting the scroll region homes the cursor
}

void TerminalDevice::Present() {
  MoveTo(cursor_.row, cursor_.column);
  out_.Flush();
}

}  // namespace platform::vt
