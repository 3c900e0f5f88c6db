// The screen of a plain byte stream (a pipe, a file, a terminal without cursor control):
// placed bytes are written in order, each as its form in the stream's charset. They are
// held until DeliverHeld, so that a run writes them in few calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen/screen.h"
#include "platform/byte_sink.h"
#include "platform/vt/cp866_forms.h"

namespace platform::vt {

class StreamScreen final : public console::Screen {
 public:
  StreamScreen(ByteSink sink, const EncodedForm* forms) : sink_(sink), forms_(forms) {}

  void ClrScr() override {}  // a stream has no window to clear
  void BeginPlacing() override {}
  void PlaceBytes(const std::uint8_t* bytes, std::size_t count) override;
  void EndPlacing() override {}
  void DeliverHeld() override { Send(); }

 private:
  void Send();
  ByteSink sink_;
  const EncodedForm* forms_;
  std::size_t count_ = 0;
  bool failed_ = false;  // a failed write ends the output; the program goes on
  // After the counters, so that a run touches only the start of the object. 1 KiB holds
  // all that the dialogue writes between two reads, transcoded (under 800 bytes).
  static constexpr std::size_t kPendingSize = 1024;
  // Every form is copied whole, its unused bytes past the end of the pending ones, so the
  // buffer has room for one more form after the last pending byte.
  char pending_[kPendingSize + sizeof(EncodedForm)];
};

}  // namespace platform::vt
