#include "platform/win32/stream_screen.h"

#include <cstring>

#include "console/cp866.h"
#include "platform/win32/write_all.h"

namespace console {

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    char form[4];
    const std::size_t size = bytes[i] < 0x80 ? (form[0] = static_cast<char>(bytes[i]), 1)
                                             : EncodeUtf8(kCp866ToUnicode[bytes[i]], form);
    if (count_ + size > sizeof pending_) DeliverHeld();
    std::memcpy(pending_ + count_, form, size);
    count_ += size;
  }
}

void StreamScreen::DeliverHeld() {
  if (count_ > 0 && !failed_) failed_ = !platform::WriteAll(output_, pending_, count_);
  count_ = 0;
}

}  // namespace console
