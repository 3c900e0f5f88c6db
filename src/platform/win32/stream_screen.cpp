#include "platform/win32/stream_screen.h"

#include <cstring>

#include "console/cp866.h"
#include "platform/win32/write_all.h"

namespace console {

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    // Below 128 the byte itself: a control byte stays a control byte in a stream.
    const Utf8Form form = b < 0x80 ? Utf8Form{{static_cast<char>(b)}, 1} : kCp866Utf8[b];
    if (count_ + form.size > sizeof pending_) DeliverHeld();
    std::memcpy(pending_ + count_, form.bytes, form.size);
    count_ += form.size;
  }
}

void StreamScreen::DeliverHeld() {
  if (count_ > 0 && !failed_) failed_ = !platform::WriteAll(output_, pending_, count_);
  count_ = 0;
}

}  // namespace console
