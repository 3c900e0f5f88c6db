#include "platform/vt/stream_screen.h"

#include <cstring>

namespace platform::vt {

void StreamScreen::PlaceBytes(const std::uint8_t* bytes, std::size_t count) {
  // The pending count, the storage and the table are kept in locals: the character stores
  // below may alias the members, which would otherwise be loaded again for every byte.
  std::size_t pending = pending_.Count();
  char* const storage = pending_.Storage();
  const EncodedForm* const forms = forms_;
  for (std::size_t i = 0; i < count; ++i) {
    const EncodedForm& form = forms[bytes[i]];
    if (pending + form.size > pending_.kSize) {
      pending_.SetCount(pending);
      pending_.Flush();
      pending = 0;
    }
    // A copy of fixed size is a few moves; one of the form's own size is a library call.
    std::memcpy(storage + pending, &form, sizeof form);
    pending += form.size;
  }
  pending_.SetCount(pending);
}

}  // namespace platform::vt
