// Standard output that cannot be written: no crash, no hang, the run's own exit code.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/scratch_folder.h"
#include "support/shell.h"

namespace {

std::string ExitCodeOf(const std::string& input, const std::string& redirection) {
  return testing_support::Shell("printf -- '" + input + "' | '" + testing_support::ProgramPath() +
                                "' " + redirection + "; echo $?");
}

TEST(OutputFailure, ExitCodeIsTheRunsOwn) {
  for (const std::string redirection : {">/dev/full", ">&-"}) {
    EXPECT_EQ(ExitCodeOf("1\\n1\\n0.5\\n3\\n\\n", redirection), "0\n") << redirection;
    EXPECT_EQ(ExitCodeOf("1\\nabc\\n", redirection), "106\n") << redirection;
    EXPECT_EQ(ExitCodeOf("-710\\n1\\n1\\n1\\n", redirection), "205\n") << redirection;
  }
}

// Redirected to a file, the report is in the file as CR LF lines after the transcript.
TEST(OutputFailure, ReportGoesIntoAFile) {
  const testing_support::ScratchFolder folder("report");
  const std::string file = folder.Path("report.txt");
  EXPECT_EQ(ExitCodeOf("1\\n32768\\n", "> '" + file + "'"), "201\n");
  const std::string text = testing_support::Shell("cat '" + file + "'");
  EXPECT_NE(text.find(" aNach  = 32768\r\nRuntime error 201 at $"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
}

}  // namespace
