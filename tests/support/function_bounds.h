// Where functions of the test binary lie in memory, from the binary's own symbol table,
// so that a test can tell in which routine a reported code location falls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct FunctionBounds {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;  // one past the last byte; begin == end when not found
  bool Contains(std::uintptr_t location) const { return location >= begin && location < end; }
};

// The functions whose symbols (mangled names) are `symbols`, in the same order, looked up
// in /proc/self/exe. Only the section headers and the symbol and name tables are read, each
// once. The binary is linked without PIE, so its symbol values are its run-time addresses.
std::vector<FunctionBounds> FindFunctions(const std::vector<std::string>& symbols);

}  // namespace testing_support
