#include "platform/posix/stream_screen.h"

#include <cstring>

#include "platform/posix/write_all.h"

namespace console {

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const LocaleCharset::Encoded& form = charset_->StreamForm(bytes[i]);
    if (count_ + form.size > kPendingSize) Send();
    // A copy of fixed size is a few moves; one of the form's own size is a library call.
    std::memcpy(pending_ + count_, &form, sizeof form);
    count_ += form.size;
  }
}

void StreamScreen::Send() {
  if (count_ > 0 && !failed_) failed_ = !platform::WriteAll(fd_, pending_, count_);
  count_ = 0;
}

}  // namespace console
