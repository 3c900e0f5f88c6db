// Typing in a locale whose charset is not UTF-8, on a pseudo-terminal, with locales built
// for the tests: the letters typed arrive as the code page 866 bytes of the same letters
// (their echo is the same bytes of the locale's charset again); a character that code
// page 866 lacks is ignored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/pty_program.h"
#include "support/test_locales.h"

namespace {

using testing_support::PtyProgram;

struct LocaleCase {
  const char* charset;
  std::string letters;  // д Ё in the charset
  std::string foreign;  // a character of the charset that code page 866 lacks
  std::string aN;       // the prompt " аN= " (Cyrillic а) in the charset
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.charset;
}

class TerminalLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(TerminalLocale, TypedLettersAreCodePage866) {
  const LocaleCase& c = GetParam();
  const std::string locales = testing_support::TestLocaleFolder(c.charset);
  if (locales.empty()) GTEST_SKIP() << "localedef cannot build ru_RU locales here";
  // The cross C library that the emulator runs with comes without its gconv modules.
  if (!std::string(NEWTON_EMULATOR).empty())
    GTEST_SKIP() << "no charset conversion under emulation";
  PtyProgram::Options options;
  options.env = {"LOCPATH=" + locales, "LANG=ru_RU." + std::string(c.charset)};
  PtyProgram program(options);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor("\x1b[?u\x1b[c"));
  program.Send("\x1b[?1;2c");
  ASSERT_TRUE(program.WaitFor("     x  = "));
  const std::size_t mark = program.Output().size();
  program.Send(c.letters + c.foreign);
  ASSERT_TRUE(program.WaitFor(c.letters, mark));
  // Two rub-outs leave the line empty only if the foreign character was not typed.
  program.Send(
      "\x7f\x7f"
      "7\r");
  ASSERT_TRUE(program.WaitFor(" aNach  = ", mark));
  for (const char* line : {"1\r", "0.5\r", "3\r"}) program.Send(line);
  ASSERT_TRUE(program.WaitFor(c.aN, mark));
  program.Send("\r");
  const int status = program.WaitForEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program.Output().find(c.foreign, mark), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Charsets, TerminalLocale,
                         testing::Values(LocaleCase{"KOI8-R", "\xc4\xb3", "\x93", " \xc1N= "},
                                         LocaleCase{"CP1251", "\xe4\xa8", "\x80", " \xe0N= "},
                                         LocaleCase{"ISO-8859-5", "\xd4\xa1", "\xa2", " \xd0N= "}),
                         [](const auto& info) {
                           std::string name = info.param.charset;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
