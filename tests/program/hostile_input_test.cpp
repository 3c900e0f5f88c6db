// Hostile input through a pipe: very long lines, NUL bytes, invalid UTF-8 and every byte
// value. Each run either accepts the input or ends with a clear run-time error; it never
// crashes, hangs, writes to standard error or writes anything but valid UTF-8 (the C
// locale's rendering of code page 866).
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::SplitCrLf;

const std::string kRestOfExample = "1\n0.5\n3\n\n";  // after x

bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += 1 + extra;
  }
  return true;
}

// The run accepted its input (exit 0) or ended with a run-time error the dialogue defines,
// reported on standard output; nothing else happened.
void ExpectClearEnd(const ProgramRun& run, const std::string& what) {
  EXPECT_EQ(run.signal, 0) << what;
  EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 100 || run.exit_code == 106 ||
              run.exit_code == 201 || run.exit_code == 205)
      << what << ": exit code " << run.exit_code;
  EXPECT_EQ(run.error, "") << what;
  EXPECT_TRUE(IsValidUtf8(run.output)) << what;
  if (run.exit_code > 0) {
    EXPECT_NE(run.output.find("Runtime error " + std::to_string(run.exit_code) + " at $"),
              std::string::npos)
        << what << ":\n"
        << run.output;
  }
}

TEST(HostileInput, LineOf10000BytesKeepsItsFirst254) {
  const ProgramRun zeros = RunProgram(std::string(10000, '0') + "\n" + kRestOfExample);
  ExpectClearEnd(zeros, "10,000 zeros");
  EXPECT_EQ(zeros.exit_code, 0);
  const auto lines = SplitCrLf(zeros.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "     x  = " + std::string(254, '0'));

  const ProgramRun letters = RunProgram(std::string(10000, 'a') + "\n" + kRestOfExample);
  ExpectClearEnd(letters, "10,000 letters");
  EXPECT_EQ(letters.exit_code, 106);

  // Without a line end at all: the partial line counts as ended at the end of input.
  const ProgramRun unended = RunProgram(std::string(10000, '7'));
  ExpectClearEnd(unended, "10,000 digits, no line end");
  EXPECT_EQ(unended.exit_code, 100);
}

TEST(HostileInput, NulBytesAreIgnored) {
  const ProgramRun plain = RunProgram("1\n" + kRestOfExample);
  const ProgramRun with_nul = RunProgram(std::string("\0001\0\0\n", 5) + kRestOfExample);
  ExpectClearEnd(with_nul, "NUL bytes around x");
  EXPECT_EQ(with_nul.exit_code, 0);
  EXPECT_EQ(with_nul.output, plain.output);

  const ProgramRun only_nul = RunProgram(std::string(1000, '\0'));
  ExpectClearEnd(only_nul, "nothing but NUL bytes");
  EXPECT_EQ(only_nul.exit_code, 100);
}

TEST(HostileInput, InvalidUtf8IsAMalformedNumber) {
  for (const std::string bytes : {"\xC3\x28", "\xFF\xFE", "\x80", "1\xE2\x82", "\xF0\x9F\x98"}) {
    const ProgramRun run = RunProgram(bytes + "\n" + kRestOfExample);
    ExpectClearEnd(run, "bytes " + bytes);
    EXPECT_EQ(run.exit_code, 106) << bytes;
  }
}

// Every byte value typed after x, and alone as the whole input.
TEST(HostileInput, EveryByteValue) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    ExpectClearEnd(RunProgram("1" + byte + "\n" + kRestOfExample),
                   "byte " + std::to_string(b) + " after x");
    ExpectClearEnd(RunProgram(byte), "byte " + std::to_string(b) + " alone");
  }
  // All of them at once, in order.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  ExpectClearEnd(RunProgram(all), "bytes 0..255");
  ExpectClearEnd(RunProgram(all + all + all), "bytes 0..255 three times");
}

}  // namespace
