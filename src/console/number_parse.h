// The syntax of typed numbers: integers with base prefixes, and decimal reals.
#pragma once

#include <cstdint>
#include <string_view>

#include "real.h"

namespace console {

struct ParsedInteger {
  std::int32_t value = 0;
  int error_position = 0;  // 1-based byte of the first fault; 0 = valid
};

struct ParsedReal {
  Extended value = 0;
  int error_position = 0;  // 0 = valid
};

// A token is 1..255 bytes, each above 32.
ParsedInteger ParseInteger(std::string_view token);
ParsedReal ParseReal(std::string_view token);

}  // namespace console
