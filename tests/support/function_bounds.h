// Where a function of the test binary lies in memory, from the binary's own symbol table,
// so that a test can tell in which routine a reported code location falls.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

struct FunctionBounds {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;  // one past the last byte; begin == end when not found
  bool Contains(std::uintptr_t location) const { return location >= begin && location < end; }
};

// The function whose symbol (mangled name) is `symbol`, looked up in /proc/self/exe. The
// binary is linked without PIE, so its symbol values are its run-time addresses.
FunctionBounds FindFunction(const std::string& symbol);

}  // namespace testing_support
