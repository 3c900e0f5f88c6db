#include "platform/posix/terminal_capability.h"

#include <cstdlib>
#include <cstring>

namespace console {

bool TerminalTakesCursorControl() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

}  // namespace console
