// The whole program with arguments: --version and --help print their text and exit 0
// before anything else happens; every other argument leaves the run as it is without.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/shell.h"

namespace {

using testing_support::Shell;

// The doubled backslashes leave \n for the shell's printf to turn into line ends. The text serves
// as printf's format inside single quotes, so it must hold no % and no single quote.
const std::string kSessionInput = "1\\n1\\n0.5\\n3\\n\\n";

// What the program writes to standard output and standard error, then "exit N".
std::string RunWithArguments(const std::string& arguments, const std::string& redirection = "") {
  return Shell("printf '" + kSessionInput + "' | LC_ALL=C '" NEWTON_CALC_PATH "' " + arguments +
               " 2>&1 " + redirection + "; echo \"exit $?\"");
}

// An unreadable VERSION gives an empty string, which the caller must rule out before it compares.
std::string VersionFromTheSourceTree() {
  std::ifstream file(NEWTON_SOURCE_DIR "/VERSION");
  std::string version;
  std::getline(file, version);
  return version;
}

TEST(CommandLineRun, VersionPrintsTheOneLineAndExitsZero) {
  const std::string version = VersionFromTheSourceTree();
  ASSERT_FALSE(version.empty());
  // The option may follow an unknown argument, and the first of the two options wins: "--version
  // --help" prints the version, "--help --version" the help.
  for (const char* arguments : {"--version", "x --version", "--version --help"})
    EXPECT_EQ(RunWithArguments(arguments), "newton-calc " + version + "\nexit 0\n") << arguments;
}

TEST(CommandLineRun, HelpSaysWhatItDoesThatItTakesNoArgumentsAndWhereTheManualIs) {
  for (const char* arguments : {"--help", "--help --version", "-x --help"}) {
    const std::string out = RunWithArguments(arguments);
    EXPECT_EQ(out.rfind("Usage: newton-calc [--help | --version]\n", 0), 0u) << out;
    for (const char* part : {"Newton's method", "no other arguments", "man newton-calc"})
      EXPECT_NE(out.find(part), std::string::npos) << part << " in:\n" << out;
    EXPECT_EQ(out.find('\r'), std::string::npos) << "LF lines on Linux:\n" << out;
    const std::size_t end = out.find("\nexit 0\n");
    // The marker "\nexit 0\n" is 8 characters long, so this position means that nothing follows
    // it. Its first newline is the one that ends the last help line, which lets the loop below
    // measure that line too.
    EXPECT_EQ(end, out.size() - 8) << out;
    for (std::size_t at = 0, next; at < end; at = next + 1) {
      next = out.find('\n', at);
      EXPECT_LE(next - at, 80u) << "a line wider than a terminal: " << out.substr(at, next - at);
    }
  }
}

TEST(CommandLineRun, UnwritableOutputStillExitsZero) {
  for (const char* redirection : {">&-", ">/dev/full"}) {
    // `>&-` starts the program with standard output closed; /dev/full opens normally but fails
    // writes with "no space left".
    EXPECT_EQ(Shell("'" NEWTON_CALC_PATH "' --version " + std::string(redirection) +
                    " 2>/dev/null; echo $?"),
              "0\n")
        << redirection;
  }
}

TEST(CommandLineRun, OtherArgumentsLeaveTheRunAsItIsWithout) {
  const std::string plain = RunWithArguments("");
  // The reference run must itself have ended normally, or two runs that fail alike would compare
  // equal.
  ASSERT_NE(plain.find("\r\nexit 0\n"), std::string::npos) << plain;
  // Near misses such as --versions and --help=1 must not match as prefixes; '' passes an empty
  // argument.
  for (const char* arguments : {"/?", "-h", "-V", "--versions", "--help=1", "'' x 'a b'"})
    EXPECT_EQ(RunWithArguments(arguments), plain) << arguments;
}

}  // namespace
