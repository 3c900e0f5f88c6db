// The screen of a plain byte stream (a pipe, a file, a terminal without cursor control):
// placed bytes are written in order, each as its form in the stream's charset. They are
// held until DeliverHeld, so that a run writes them in few calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen/screen.h"
#include "platform/byte_sink.h"
#include "platform/flushing_buffer.h"
#include "platform/vt/cp866_forms.h"

namespace platform::vt {

class StreamScreen final : public console::Screen {
 public:
  StreamScreen(ByteSink sink, const EncodedForm* forms) : forms_(forms), pending_(sink) {}

  void ClrScr() override {}  // a stream has no window to clear
  void BeginPlacing() override {}
  void PlaceBytes(const std::uint8_t* bytes, std::size_t count) override;
  void EndPlacing() override {}
  void DeliverHeld() override { pending_.Flush(); }

 private:
  const EncodedForm* forms_;
  // 1 KiB holds all that the dialogue writes between two reads, transcoded (under 800
  // bytes). Every form is copied whole, its unused bytes past the end of the pending ones,
  // so the buffer has room for one more form after the last pending byte.
  FlushingBuffer<1024, sizeof(EncodedForm)> pending_;
};

}  // namespace platform::vt
