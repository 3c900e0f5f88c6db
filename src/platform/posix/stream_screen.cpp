#include "platform/posix/stream_screen.h"

#include <cstring>

#include "platform/posix/write_all.h"

namespace console {

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const LocaleCharset::Encoded& form = charset_->StreamForm(bytes[i]);
    if (count_ + form.size > sizeof pending_) Send();
    std::memcpy(pending_ + count_, form.bytes, form.size);
    count_ += form.size;
  }
}

void StreamScreen::Send() {
  if (count_ > 0 && !failed_) failed_ = !platform::WriteAll(fd_, pending_, count_);
  count_ = 0;
}

}  // namespace console
