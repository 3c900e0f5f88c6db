// Cursor control by the terminal's description: TERM=dumb and descriptions without cursor
// addressing get none; an unknown or unset TERM keeps the usual sequences.
#include "platform/posix/terminal_capability.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace platform::posix {
namespace {

// A compiled description with `strings` string capabilities, the cursor address (index
// 10) present or not, and 16- or 32-bit numbers.
std::string Description(const std::string& names, int strings, bool cursor_address,
                        bool long_numbers = false) {
  std::string bytes;
  // Appends 16 bits, low byte first, whatever the host's byte order; -1 comes out as FF FF, the
  // mark of an absent capability.
  auto put = [&bytes](int value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  };
  const int booleans = 1, numbers = 1;
  put(long_numbers ? 01036 : 0432);
  // The size of the names section counts its closing NUL.
  put(static_cast<int>(names.size()) + 1);
  put(booleans);
  put(numbers);
  put(strings);
  put(4);  // string table: "\x1b[H" and its NUL
  bytes += names + '\0';
  bytes += std::string(booleans, '\1');
  // The numbers must start at an even offset. For withcup, 12 header bytes, 29 of names, a NUL and
  // one boolean make 43, so one byte of padding follows.
  if (bytes.size() % 2 != 0) bytes += '\0';
  bytes += std::string(numbers * (long_numbers ? 4 : 2), '\x50');
  // An entry is an offset into the string table, so 0 points at its only string. With 2 strings
  // the loop ends before index 10, and the description has no slot for the cursor address at all.
  for (int i = 0; i < strings; ++i) put(i == 10 && cursor_address ? 0 : -1);
  return bytes + "\x1b[H" + '\0';
}

class TerminalCapability : public testing::Test {
 protected:
  void SetUp() override {
    Install("withcup", Description("withcup|has cursor addressing", 20, true));
    Install("longcup", Description("longcup|32-bit numbers", 20, true, true));
    Install("nocup", Description("nocup|a glass teletype", 20, false));
    Install("fewcaps", Description("fewcaps|no strings past the bell", 2, false));
    setenv("TERMINFO", directory_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TERMINFO");
    unsetenv("TERM");
  }
  void Install(const std::string& name, const std::string& bytes) {
    // A terminfo directory files each entry under the first letter of its name, as in w/withcup.
    const std::string dir = directory_ + "/" + name.substr(0, 1);
    mkdir(dir.c_str(), 0700);
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  const testing_support::ScratchFolder folder_{"terminfo"};
  // Initialised from folder_, so it must stay declared after it.
  const std::string directory_ = folder_.Path();
};

TEST_F(TerminalCapability, FollowsTheDescription) {
  // The last name contains slashes and is expected to count as unknown, although nocup alone gives
  // false.
  const struct {
    const char* term;
    bool cursor_control;
  } cases[] = {{"dumb", false},   {"nocup", false},    {"fewcaps", false},
               {"withcup", true}, {"longcup", true},   {"no-such-terminal", true},
               {"", true},        {"../n/nocup", true}};
  for (const auto& c : cases) {
    setenv("TERM", c.term, 1);
    EXPECT_EQ(TerminalTakesCursorControl(), c.cursor_control) << c.term;
  }
  // An unset TERM differs from the empty one in the table, and setenv cannot produce it.
  unsetenv("TERM");
  EXPECT_TRUE(TerminalTakesCursorControl());
}

}  // namespace
}  // namespace platform::posix
