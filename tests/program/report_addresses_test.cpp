// The report's addresses are stable and resolve, with addr2line, to the routines of the chain.
#include <gtest/gtest.h>

#include "support/report_addresses.h"
#include "support/run_program.h"
#include "support/shell.h"

namespace {

using testing_support::ResolvedRoutines;
using testing_support::RunProgram;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ReportAddresses, ResolveToTheCallChain) {
  // `command -v` prints nothing for a command it can't find, so empty output skips the test
  // instead of failing it.
  if (testing_support::Shell("command -v " NEWTON_ADDR2LINE).empty())
    GTEST_SKIP() << "no " NEWTON_ADDR2LINE;
  struct Case {
    std::string input;
    // Expected names by position, innermost first; the innermost routine fills the first two
    // places, so input -710 needs five names: FUNC twice, NEWTON, Dialogue, RunMainRoutine.
    std::vector<std::string> routines;
  } cases[] = {
      {"1\nabc\n", {"Dialogue", "Dialogue", "RunMainRoutine"}},
      {"1\n1\n1\n11\n\n", {"Dialogue", "Dialogue", "RunMainRoutine"}},
      {"-710\n1\n1\n1\n\n", {"FUNC", "FUNC", "NEWTON", "Dialogue", "RunMainRoutine"}},
      {"-20000\n1\n1\n1\n\n",
       {"ExpExtended", "ExpExtended", "FUNC", "NEWTON", "Dialogue", "RunMainRoutine"}},
  };
  for (const auto& c : cases) {
    const auto names = ResolvedRoutines(RunProgram(c.input).output);
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(names.size(), c.routines.size()) << c.input;
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_TRUE(Contains(names[i], c.routines[i])) << c.input << ": " << names[i];
  }
}

TEST(ReportAddresses, StableFromRunToRun) {
  // Whole outputs are compared, so an address that changed between two runs would fail here.
  const auto first = RunProgram("-710\n1\n1\n1\n\n").output;
  EXPECT_EQ(RunProgram("-710\n1\n1\n1\n\n").output, first);
}

}  // namespace
