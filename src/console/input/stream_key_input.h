// Keys from a plain byte stream (a pipe or a file): every byte is a typed key.
//
// A line ends at LF, CR or CR LF, each one Enter; the other bytes are one-byte keys. The
// end of the stream, or a read that fails, ends the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/key_input.h"
#include "platform/process_services.h"

namespace console {

class StreamKeyInput final : public KeyInput {
 public:
  explicit StreamKeyInput(platform::StandardHandle handle) : handle_(handle) {}

  bool TakeEvent(KeyEvent& event) override;
  bool WaitForEvents() override;
  bool InputArrivedAlready() override;

 private:
  platform::StandardHandle handle_;
  std::size_t begin_ = 0, end_ = 0;
  bool after_cr_ = false;  // an LF right after a CR belongs to the same Enter
  bool ended_ = false;
  // After the counters, so that a run touches only the start of the object. Two full
  // typed lines (254 bytes each) fit; small enough that the data after the device still
  // shares its page with the variables before it.
  std::uint8_t buffer_[512];
};

}  // namespace console
