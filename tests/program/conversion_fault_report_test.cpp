// A fault inside the decimal conversion of a typed real: the report names every active
// routine, the same on every build. The x87 delivers a fault at a later instruction than
// the one that caused it, the software arithmetic at the operation itself; after addr2line
// their traces agree line for line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/report_addresses.h"
#include "support/run_program.h"
#include "support/shell.h"

namespace {

using testing_support::RunProgram;
using testing_support::Shell;

// The routines of the report's addresses in `binary`, without the suffix of a compiler's
// clone (.constprop.0, .isra.0, .cold) and with the software type's mangled name read as
// long double's, so that the two builds compare.
std::vector<std::string> ComparableRoutines(const std::string& output, const std::string& binary) {
  std::vector<std::string> names = testing_support::ResolvedRoutines(output, binary);
  for (std::string& name : names) {
    name = name.substr(0, name.find('.'));
    name = std::regex_replace(name, std::regex("N5arith12SoftExtendedE"), "e");
  }
  return names;
}

const std::vector<std::string> kInPowerOfTen = {"PowersOfTen4Miss", "PowersOfTen4Miss", "ParseReal",
                                                "ReadNumber",       "ReadReal",         "Dialogue",
                                                "RunMainRoutine"};
const std::vector<std::string> kInParseReal = {"ParseReal", "ParseReal", "ReadNumber",
                                               "ReadReal",  "Dialogue",  "RunMainRoutine"};

struct ConversionFault {
  const char* input;
  const std::vector<std::string>* routines;  // expected for line 1, line 2, each trace line
};

const ConversionFault kConversionFaults[] = {
    // 10^n itself is beyond the 80-bit range (n >= 9863 splits into 10^4930 and 10^4933).
    {"1e9863\n", &kInPowerOfTen},
    {"-1e9863\n", &kInPowerOfTen},
    {"1e-9863\n", &kInPowerOfTen},
    {"0.001e9863\n", &kInPowerOfTen},
    {"0e9863\n", &kInPowerOfTen},
    {"1e99999999999\n", &kInPowerOfTen},
    {"1\n1\n-1e-9999\n", &kInPowerOfTen},
    // The scaling by a power within range overflows.
    {"1e4933\n", &kInParseReal},
    {"-2e4932\n", &kInParseReal},
    {"1e9862\n", &kInParseReal},
    {"0.1e4934\n", &kInParseReal},
    {"123456789012345678901234567890e4903\n", &kInParseReal},
    {"99999999999999999999999999.99999999e4907\n", &kInParseReal},
    {"1\n1\n.000000000000000000000000000000000000001e4972\n", &kInParseReal},
};

bool HaveAddr2line() {
  return !Shell("command -v " NEWTON_ADDR2LINE).empty();
}

TEST(ConversionFaultReport, NamesEveryActiveRoutine) {
  if (!HaveAddr2line()) GTEST_SKIP() << "no " NEWTON_ADDR2LINE;
  for (const auto& c : kConversionFaults) {
    const auto run = RunProgram(c.input);
    EXPECT_EQ(run.exit_code, 205) << c.input;
    const auto names = ComparableRoutines(run.output, NEWTON_CALC_BINARY);
    ASSERT_EQ(names.size(), c.routines->size()) << c.input << run.output;
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_NE(names[i].find((*c.routines)[i]), std::string::npos)
          << c.input << ": line " << i + 1 << " is in " << names[i];
  }
}

#ifdef NEWTON_CALC_SOFT_BINARY
// The same sources on the software arithmetic: every report line resolves to the same
// routine as the x87 program's.
TEST(ConversionFaultReport, X87TraceIsTheSoftwareArithmeticsLineForLine) {
  if (!HaveAddr2line()) GTEST_SKIP() << "no " NEWTON_ADDR2LINE;
  for (const auto& c : kConversionFaults) {
    const auto x87 = RunProgram(c.input);
    const std::string soft = Shell(std::string("printf '%s' '") + c.input + "' | LC_ALL=C '" +
                                   NEWTON_CALC_SOFT_BINARY + "' 2>/dev/null");
    EXPECT_EQ(ComparableRoutines(x87.output, NEWTON_CALC_BINARY),
              ComparableRoutines(soft, NEWTON_CALC_SOFT_BINARY))
        << c.input << "x87:\n"
        << x87.output << "software:\n"
        << soft;
  }
}
#endif

}  // namespace
