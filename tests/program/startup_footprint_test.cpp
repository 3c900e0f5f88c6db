// What the program brings to every start. Code of its own before main (a constructor of a
// static object) and the C++ exception runtime (whose start-up allocates an emergency
// pool) each cost every run page faults and time, and no behaviour shows either.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/shell.h"

namespace {

// The binary itself (under emulation the program is started through a script); readelf reads
// the ELF of any processor.
const std::string kProgram = NEWTON_CALC_BINARY;

TEST(StartupFootprint, LinksNoExceptionRuntime) {
  const std::string symbols = testing_support::Shell("readelf -sW " + kProgram + " 2>&1");
  ASSERT_NE(symbols.find(" main\n"), std::string::npos) << symbols;  // the table was read
  for (const char* name : {"__cxa_allocate_exception", "__gxx_personality_v0",
                           "_Unwind_RaiseException", "__cxa_demangle"})
    EXPECT_EQ(symbols.find(name), std::string::npos) << name << " is linked";
}

TEST(StartupFootprint, RunsNoCodeOfItsOwnBeforeMain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers add start-up code of their own";
#endif
  // The line of the section table: [Nr] Name Type Address Offset Size ...
  const std::string table = testing_support::Shell("readelf -SW " + kProgram + " 2>&1");
  const std::size_t at = table.find(" .init_array ");
  ASSERT_NE(at, std::string::npos) << table;
  std::istringstream line(table.substr(at, table.find('\n', at) - at));
  std::string name, type, address, offset, size;
  line >> name >> type >> address >> offset >> size;
  // One pointer: the C runtime's own entry, and no constructor of the program's.
  EXPECT_EQ(std::stoul(size, nullptr, 16), sizeof(void*)) << table;
}

}  // namespace
