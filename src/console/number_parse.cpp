// Placeholder until the number syntax lands.
#include "console/number_parse.h"

#include <cstdlib>
#include <string>

namespace console {

ParsedInteger ParseInteger(std::string_view token) {
  std::string text(token);
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  return {static_cast<std::int32_t>(v), *end ? 1 : 0};
}

ParsedReal ParseReal(std::string_view token) {
  std::string text(token);
  char* end = nullptr;
  long double v = std::strtold(text.c_str(), &end);
  return {v, *end ? 1 : 0};
}

}  // namespace console
