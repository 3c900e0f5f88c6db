// The screen of a pipe or a file: placed bytes are written in order, as UTF-8.
//
// Bytes below 128 go out as they are (CR LF, the echo's 8 32 8 included); the others as
// the UTF-8 form of their code page 866 character, as in the Linux build, so that one
// transcript serves both. The bytes are held until DeliverHeld, so a run writes them in
// few calls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "console/screen/screen.h"

namespace console {

class StreamScreen final : public Screen {
 public:
  explicit StreamScreen(HANDLE output) : output_(output) {}

  void ClrScr() override {}  // a stream has no window to clear
  void BeginPlacing() override {}
  void PlaceBytes(const std::uint8_t* bytes, std::size_t count) override;
  void EndPlacing() override {}
  void DeliverHeld() override;

 private:
  HANDLE output_;
  char pending_[4096];
  std::size_t count_ = 0;
  bool failed_ = false;  // a failed write ends the output; the program goes on
};

}  // namespace console
