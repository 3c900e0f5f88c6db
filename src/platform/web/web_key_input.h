// Keys from the page's terminal widget: the host hands on the bytes of the terminal's
// key reports (the enhanced keyboard's press and release events included, which the page's
// key handler makes from the browser's key events) and KeyDecoder turns them into events.
//
// Waiting is a poll_oneoff on standard input (with the Esc timeout as a clock while a lone
// Esc waits): the host suspends the module there until a key arrives, using no processor
// time meanwhile. Ctrl+C raises the interrupt as a terminal's line discipline would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/key_input.h"
#include "platform/vt/key_decoder.h"

namespace platform::web {

class WebKeyInput final : public console::KeyInput {
 public:
  WebKeyInput() { decoder_.SetEnhancedKeyboard(true); }

  bool TakeEvent(console::KeyEvent& event) override;
  bool WaitForEvents() override;

 private:
  // Waits until input is readable or `timeout_ms` has passed (none: no limit); false
  // when the host has no more input to give.
  bool WaitReadable(const std::uint64_t* timeout_ms);
  bool ReadAvailable();

  vt::KeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace platform::web
