#include "platform/vt/stream_screen.h"

#include <cstring>

namespace platform::vt {

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  // The pending count and the table are kept in locals: the character stores below may
  // alias the members, which would otherwise be loaded again for every byte.
  std::size_t pending = count_;
  const EncodedForm* const forms = forms_;
  for (std::size_t i = 0; i < count; ++i) {
    const EncodedForm& form = forms[bytes[i]];
    if (pending + form.size > kPendingSize) {
      count_ = pending;
      Send();
      pending = 0;
    }
    // A copy of fixed size is a few moves; one of the form's own size is a library call.
    std::memcpy(pending_ + pending, &form, sizeof form);
    pending += form.size;
  }
  count_ = pending;
}

void StreamScreen::Send() {
  if (count_ > 0 && !failed_) failed_ = !sink_.Write(pending_, count_);
  count_ = 0;
}

}  // namespace platform::vt
