// Keys from a pipe or a file: every byte is a typed key.
//
// A line ends at LF, CR or CR LF, each one Enter; the other bytes are one-byte keys. The
// end of the stream, or a read that fails (a closed pipe), ends the input.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "console/screen/key_input.h"

namespace console {

class StreamKeyInput final : public KeyInput {
 public:
  explicit StreamKeyInput(HANDLE input) : input_(input) {}

  bool TakeEvent(KeyEvent& event) override;
  bool WaitForEvents() override;

 private:
  HANDLE input_;
  std::uint8_t buffer_[4096];
  std::size_t begin_ = 0, end_ = 0;
  bool after_cr_ = false;  // an LF right after a CR belongs to the same Enter
  bool ended_ = false;
};

}  // namespace console
