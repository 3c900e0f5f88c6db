// The everyday make targets on a machine as a newcomer has it: `make run` needs no test
// framework, a failed configure is tried afresh next time, and `make test` names what is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/scratch_folder.h"
#include "support/shell.h"

namespace {

using testing_support::Shell;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string Make(const std::string& arguments) {
  return Shell("make --no-print-directory -C '" NEWTON_SOURCE_DIR "' JOBS=2 " + arguments +
               " </dev/null 2>&1; echo \"exit $?\"");
}

TEST(MakeTargets, FailedConfigureIsRetriedAndTheCalculatorBuildsWithoutTheTestFramework) {
  const testing_support::ScratchFolder folder("make_build");
  const std::string build = folder.Path("build");

  const std::string failed =
      Make("BUILD='" + build + "' build CMAKE_FLAGS=-DCMAKE_CXX_COMPILER=/nonexistent/c++");
  EXPECT_EQ(failed.find("exit 0\n"), std::string::npos) << failed;
  EXPECT_FALSE(Exists(build + "/CMakeCache.txt")) << "a failed configure left its cache behind";

  // The same build directory configures afresh; GoogleTest is hidden from it.
  const std::string built =
      Make("BUILD='" + build + "' build CMAKE_FLAGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE");
  EXPECT_NE(built.find("exit 0\n"), std::string::npos) << built;
  EXPECT_TRUE(Exists(build + "/newton-calc"));
  EXPECT_FALSE(Exists(build + "/tests")) << "make run configured the tests";
}

TEST(MakeTargets, TestNamesTheMissingPackagesInOneLine) {
  // A PATH with the build tools but without tmux, addr2line and localedef.
  const testing_support::ScratchFolder bin("make_path");
  Shell("for tool in cmake g++ make; do ln -s \"$(command -v $tool)\" '" + bin.Path() +
        "'/$tool; done");
  const std::string out =
      Shell("PATH='" + bin.Path() +
            "' \"$(command -v make)\" --no-print-directory -C '" NEWTON_SOURCE_DIR
            "' test-requirements 2>&1; echo \"exit $?\"");
  const std::string first_line = out.substr(0, out.find('\n'));
  EXPECT_EQ(first_line.rfind("make test needs these Debian packages: apt-get install", 0), 0u)
      << out;
  for (const char* package : {"binutils", "tmux", "libc-bin"})
    EXPECT_NE(first_line.find(package), std::string::npos) << package << " in: " << first_line;
  EXPECT_EQ(first_line.find("cmake"), std::string::npos) << first_line;
  EXPECT_NE(out.find("exit 2\n"), std::string::npos) << out;
}

}  // namespace
