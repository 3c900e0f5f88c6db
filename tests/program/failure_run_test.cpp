// The whole program through pipes: every way a run ends in a run-time error.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "support/run_program.h"

namespace {

using testing_support::RunProgram;
using testing_support::SplitCrLf;

const std::string kHeading = "Введите следующие значения:\r\n";
const std::string kRootLine = "Результат вычисления по Ньютону: b= 1.31597377779629E+000\r\n";

struct FailureCase {
  const char* name;
  std::string input;
  std::string before_report;  // the whole transcript up to the report
  int number;
  int trace_lines;  // return locations after the location line
};

// Names the case instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class FailureRun : public ::testing::TestWithParam<FailureCase> {};

// The report: "Runtime error N at $L", "  $L", the trace, an empty line; nothing after it.
TEST_P(FailureRun, ReportFollowsTheTranscriptAndEndsTheRun) {
  const FailureCase& c = GetParam();
  const auto run = RunProgram(c.input);
  EXPECT_EQ(run.exit_code, c.number);
  ASSERT_GE(run.output.size(), c.before_report.size()) << run.output;
  EXPECT_EQ(run.output.substr(0, c.before_report.size()), c.before_report);

  const std::string report = run.output.substr(c.before_report.size());
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n") << "ends with an empty line";
  const auto lines = SplitCrLf(report);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.trace_lines + 3)) << report;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_match(lines[0], m, std::regex("Runtime error ([0-9]+) at \\$([0-9A-F]{8})")))
      << lines[0];
  EXPECT_EQ(m[1].str(), std::to_string(c.number));
  EXPECT_EQ(lines[1], "  $" + m[2].str());
  for (int i = 0; i < c.trace_lines; ++i)
    EXPECT_TRUE(std::regex_match(lines[2 + i], std::regex("  \\$[0-9A-F]{8}"))) << lines[2 + i];
  EXPECT_EQ(lines.back(), "");
}

std::string Upto(const std::string& x, const std::string& an = "", const std::string& da = "",
                 const std::string& n = "") {
  std::string s = kHeading + "     x  = " + x + "\r\n";
  if (!an.empty()) s += " aNach  = " + an + "\r\n";
  if (!da.empty()) s += " da_shag= " + da + "\r\n";
  if (!n.empty()) s += " аN= " + n + "\r\n";
  return s;
}

// Rows of a = 1 with a step of 0.
std::string Rows(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "a= 1.00000000000000E+000   y= 2.32249570159024E+000\r\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FailureRun,
    ::testing::Values(
        // In the main routine: location line, then the return location in the start-up code.
        FailureCase{"MalformedStartValue", "abc\n", Upto("abc"), 106, 1},
        // Input bytes are code page 866 characters: typed UTF-8 echoes as the characters of
        // its bytes (here of "Введите"), and is no number.
        FailureCase{"NonAsciiStartValue", "Введите\n", Upto("╨Т╨▓╨╡╨┤╨╕╤В╨╡"), 106, 1},
        FailureCase{"MalformedInteger", "1\nabc\n", Upto("1", "abc"), 106, 1},
        FailureCase{"RealForInteger", "1\n1.5\n", Upto("1", "1.5"), 106, 1},
        FailureCase{"IntegerBeyond32Bits", "1\n2147483648\n", Upto("1", "2147483648"), 106, 1},
        FailureCase{"AboveSmallInt", "1\n32768\n", Upto("1", "32768"), 201, 1},
        FailureCase{"BelowSmallInt", "1\n-32769\n", Upto("1", "-32769"), 201, 1},
        FailureCase{"RowCountAboveSmallInt", "1\n1\n1\n40000\n", Upto("1", "1", "1", "40000"), 201,
                    1},
        FailureCase{"StoreOfXOverflows", "1e400\n1\n", Upto("1e400"), 205, 1},
        FailureCase{"StoreOfStepOverflows", "1\n1\n-2e308\n", Upto("1", "1", "-2e308"), 205, 1},
        // The table: row 11's store into MS fails; y too large; a too large after a row.
        FailureCase{"EleventhRow", "1\n1\n0\n11\n\n",
                    Upto("1", "1", "0", "11") + kRootLine + Rows(10), 201, 1},
        FailureCase{"RowCountHexMax", "1\n1\n0\n$7FFF\n\n",
                    Upto("1", "1", "0", "$7FFF") + kRootLine + Rows(10), 201, 1},
        FailureCase{"YOverflows", "1e100\n1\n1\n1\n\n",
                    Upto("1e100", "1", "1", "1") +
                        "Результат вычисления по Ньютону: b= 1.31597377779632E+000\r\n",
                    205, 1},
        FailureCase{"AOverflowsAfterLastRow", "1\n1\n1.7e308\n2\n\n",
                    Upto("1", "1", "1.7e308", "2") + kRootLine +
                        "a= 1.00000000000000E+000   y= 2.32249570159024E+000\r\n"
                        "a= 1.70000000000000E+308   y= 1.70000000000000E+308\r\n",
                    205, 1},
        // In FUNC: return locations in NEWTON, the main routine and the start-up code.
        FailureCase{"SolverOverflowAtFirstStep", "-710\n1\n1\n1\n\n", Upto("-710", "1", "1", "1"),
                    205, 3},
        FailureCase{"SolverOverflowAtSecondStep", "0.3512\n1\n1\n1\n\n",
                    Upto("0.3512", "1", "1", "1"), 205, 3},
        FailureCase{"SolverSquareOverflows", "1.35E154\n1\n1\n1\n\n",
                    Upto("1.35E154", "1", "1", "1"), 205, 3},
        // Inside the exponential: one more return location, in FUNC.
        FailureCase{"ExponentialOverflows", "-20000\n1\n1\n1\n\n", Upto("-20000", "1", "1", "1"),
                    205, 4},
        // End of input where a number is expected.
        FailureCase{"NoInputAtAll", "", kHeading + "     x  = ", 100, 1},
        FailureCase{"InputEndsAtSecondPrompt", "1\n", Upto("1") + " aNach  = ", 100, 1},
        FailureCase{"InputEndsAfterEmptyLine", "1\n\n", Upto("1") + " aNach  = \r\n", 100, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
