// Where keyboard events come from: a terminal, a plain byte stream or a test script.
#pragma once

#include "console/input/key_event.h"

namespace console {

class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Takes one event if one is available now, without waiting.
  virtual bool TakeEvent(KeyEvent& event) = 0;
  // Waits until an event may be available (without spinning). Returns false when no
  // event will ever come again (end of input, hang-up).
  virtual bool WaitForEvents() = 0;
  // True when WaitForEvents would return at once with new input, so that nobody needs to
  // see held output before it; false when that is unknown.
  virtual bool InputArrivedAlready() { return false; }
};

}  // namespace console
