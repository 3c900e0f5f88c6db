// make install: the binary and the manual page land under the prefix given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/run_program.h"
#include "support/scratch_folder.h"
#include "support/shell.h"

namespace {

// With the default `must_have` of 0 the mask test is 0 == 0, so any regular file passes; S_IXUSR
// also demands the owner's execute bit.
bool IsFile(const std::string& path, mode_t must_have = 0) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & must_have) == must_have;
}

TEST(Install, BinaryAndManualPageUnderThePrefix) {
  std::string build_dir = testing_support::ProgramPath();
  // The path must contain a slash: without one, rfind gives npos and erase throws
  // std::out_of_range.
  build_dir.erase(build_dir.rfind('/'));
  const testing_support::ScratchFolder directory("install");
  const std::string& prefix = directory.Path();
  ASSERT_FALSE(prefix.empty()) << "no temporary directory under " << ::testing::TempDir();
  testing_support::Shell("cmake --install '" + build_dir + "' --prefix '" + prefix +
                         "' >/dev/null 2>&1");
  EXPECT_TRUE(IsFile(prefix + "/bin/newton-calc", S_IXUSR));
  EXPECT_TRUE(IsFile(prefix + "/share/man/man1/newton-calc.1"));
  // The installed binary is the program itself.
  EXPECT_EQ(testing_support::Shell("printf '1\\n1\\n0.5\\n0\\n\\n' | " NEWTON_EMULATOR " '" +
                                   prefix + "/bin/newton-calc' >/dev/null; echo $?"),
            "0\n");
}

}  // namespace
