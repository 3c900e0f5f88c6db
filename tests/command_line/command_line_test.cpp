// Which arguments are options: the first one that is decides, on either platform's spellings.
#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using command_line::ChooseRequest;
using command_line::Request;

// The two expectations differ only in rows where "/?" comes before any other option.
struct ArgumentsCase {
  std::vector<const char*> arguments;  // after the program's name
  Request on_linux;
  Request on_windows;
};

TEST(CommandLine, FirstOptionDecidesAndEveryOtherArgumentIsIgnored) {
  // In {"/?", "--version"}, the Linux spelling passes over "/?" as an ordinary argument, so
  // "--version" decides; the Windows spelling stops at "/?" and gives kHelp.
  const ArgumentsCase cases[] = {
      {{}, Request::kRun, Request::kRun},
      {{"--version"}, Request::kVersion, Request::kVersion},
      {{"--help"}, Request::kHelp, Request::kHelp},
      {{"/?"}, Request::kRun, Request::kHelp},
      {{"x", "", "--version"}, Request::kVersion, Request::kVersion},
      {{"--help", "--version"}, Request::kHelp, Request::kHelp},
      {{"--version", "/?"}, Request::kVersion, Request::kVersion},
      {{"/?", "--version"}, Request::kVersion, Request::kHelp},
      // Near misses are ordinary arguments.
      {{"-h", "-V", "-?", "/h", "/?x", "--Version", "--versions", "--version=1", "--help ", "help"},
       Request::kRun,
       Request::kRun},
  };
  for (const ArgumentsCase& c : cases) {
    // No null pointer follows the last argument, unlike the argv of main, so ChooseRequest has to
    // stay within the count it is given.
    std::vector<const char*> argv = {"newton-calc"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // The quotes make an empty argument and the trailing space of "--help " visible in a failure
    // message.
    std::string shown;
    for (const char* argument : c.arguments) shown += std::string(" '") + argument + "'";
    // The platform is a run-time flag, so both columns are checked on whichever system runs the
    // test.
    EXPECT_EQ(ChooseRequest(static_cast<int>(argv.size()), argv.data(), false), c.on_linux)
        << shown;
    EXPECT_EQ(ChooseRequest(static_cast<int>(argv.size()), argv.data(), true), c.on_windows)
        << shown;
  }
}

}  // namespace
