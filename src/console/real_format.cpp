// Placeholder until the real output form lands.
#include "console/real_format.h"

#include <cstdio>
#include <cstring>

namespace console {

void FormatReal(Real value, char out[kRealTextWidth]) {
  char text[64];
  std::snprintf(text, sizeof text, "%22.14LE", Wide(value));
  std::memcpy(out, text, kRealTextWidth);
}

}  // namespace console
