// Every kind of processor fault, raised for real under the program's fault handler: its
// run-time error number as exit code, the report's form, the faulting instruction as the
// location (the x87 ones included, whose fault the processor takes only at the next wait),
// and no floating-point fault left pending for the code that runs after it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_windows_program.h"

namespace {

struct FaultCase {
  const char* kind;
  int number;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.kind;
}

class FaultTable : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, ReportsTheKindsNumberAtTheFault) {
  const FaultCase& c = GetParam();
  const auto run = testing_support::RunWindowsProgram(
      std::string("\"") + NEWTON_FAULT_PROBE_PATH + "\" " + c.kind, "");
  EXPECT_EQ(run.exit_code, c.number) << run.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.output, m,
                                std::regex("^Runtime error ([0-9]+) at \\$([0-9A-F]{8})\r\n"
                                           "  \\$([0-9A-F]{8})\r\n")))
      << run.output;
  EXPECT_EQ(m[1].str(), std::to_string(c.number));
  EXPECT_EQ(m[2].str(), m[3].str());
  // The probe names the faulting instruction where it has one of its own; then, from the
  // exit steps, the floating-point fault state, which nothing may have left pending.
  // (Standard error is in text mode.)
  const std::string state = "x87 0000 sse 00\r\n";
  ASSERT_GE(run.error.size(), state.size()) << run.error;
  EXPECT_EQ(run.error.substr(run.error.size() - state.size()), state);
  if (run.error.size() > state.size()) {
    EXPECT_EQ(m[2].str() + "\r\n" + state, run.error);
  }
  EXPECT_EQ(run.output.substr(run.output.size() - 4), "\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultTable,
    ::testing::Values(FaultCase{"access", 216}, FaultCase{"illegal", 216}, FaultCase{"bounds", 201},
                      FaultCase{"x87_denormal", 206}, FaultCase{"x87_divide", 200},
                      FaultCase{"x87_inexact", 207}, FaultCase{"x87_invalid", 207},
                      FaultCase{"x87_overflow", 205}, FaultCase{"x87_stack", 207},
                      FaultCase{"x87_underflow", 206}, FaultCase{"integer_divide", 200},
                      FaultCase{"integer_overflow", 215}, FaultCase{"privileged", 218},
                      FaultCase{"stack_overflow", 202},
                      // (control_c, 217: wine ends a process that raises the console's
                      // control-C status with exit code 1 before any filter sees it.)
                      FaultCase{"other_error", 217}, FaultCase{"other", 255},
                      // SSE faults arrive as one status for all kinds; the flags tell.
                      FaultCase{"sse_divide", 200}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
