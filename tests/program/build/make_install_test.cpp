// make install and make uninstall: both honour PREFIX and DESTDIR, and uninstall removes
// exactly what install put there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/run_program.h"
#include "support/shell.h"

namespace {

using testing_support::Shell;

// Gives only make's exit status, so success is exactly "0\n"; its messages are discarded. BUILD
// points at the folder that holds the program under test.
std::string Make(const std::string& arguments) {
  std::string build_dir = testing_support::ProgramPath();
  build_dir.erase(build_dir.rfind('/'));
  return Shell("make --no-print-directory -C '" NEWTON_SOURCE_DIR "' JOBS=2 BUILD='" + build_dir +
               "' " + arguments + " </dev/null >/dev/null 2>&1; echo $?");
}

// Every file under `folder`, one per line, sorted.
std::string FilesUnder(const std::string& folder) {
  // Directories are left out, so empty ones that remain after uninstall do not count as leftovers.
  return Shell("cd '" + folder + "' && find . ! -type d | sort");
}

TEST(MakeInstall, PrefixAndDestdirHonouredAndUninstallRemovesWhatWasInstalled) {
  const std::string stage = ::testing::TempDir() + "newton_stage." + std::to_string(getpid());
  // The planted other-program shares the bin folder with the installed binary, which shows that
  // uninstall removes single files and not the folder. The rm clears a stage left by an earlier
  // process with the same id.
  Shell("rm -rf '" + stage + "'; mkdir -p '" + stage + "/opt/nc/bin'; touch '" + stage +
        "/opt/nc/bin/other-program'");
  const std::string where = "PREFIX=/opt/nc DESTDIR='" + stage + "'";

  ASSERT_EQ(Make("install " + where), "0\n");
  EXPECT_EQ(FilesUnder(stage),
            "./opt/nc/bin/newton-calc\n./opt/nc/bin/other-program\n"
            "./opt/nc/share/man/man1/newton-calc.1\n");
  // Runs the staged copy, which lies under DESTDIR although its PREFIX is /opt/nc.
  EXPECT_EQ(Shell(NEWTON_EMULATOR " '" + stage + "/opt/nc/bin/newton-calc' --help | head -n 1"),
            "Usage: newton-calc [--help | --version]\n");

  ASSERT_EQ(Make("uninstall " + where), "0\n");
  EXPECT_EQ(FilesUnder(stage), "./opt/nc/bin/other-program\n")
      << "left behind, or removed too much";
  Shell("rm -rf '" + stage + "'");
}

}  // namespace
