// The whole program through pipes: dialogue paths, end of input and line editing.
#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/test_locales.h"

namespace {

using testing_support::RunProgram;
using namespace std::string_literals;

const std::string kHeading = "Введите следующие значения:\r\n";
const std::string kRootLabel = "Результат вычисления по Ньютону: b=";
const std::string kClosing = " Для выхода из программы нажмите клавишу Enter";

struct DialogueCase {
  const char* name;
  std::string input;
  std::string output;  // the whole transcript
};

// Names the case instead of dumping its bytes.
void PrintTo(const DialogueCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogueRun : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueRun, TranscriptIsExact) {
  const auto run = RunProgram(GetParam().input);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, GetParam().output);
}

std::string Prompts(const std::string& x, const std::string& an, const std::string& da,
                    const std::string& n) {
  return kHeading + "     x  = " + x + "\r\n aNach  = " + an + "\r\n da_shag= " + da +
         "\r\n аN= " + n + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DialogueRun,
    ::testing::Values(
        DialogueCase{"NoRowsForZeroCount", "1\n1\n0.5\n0\n\n",
                     Prompts("1", "1", "0.5", "0") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         kClosing + "\r\n"},
        DialogueCase{"NegativeRootFromZero", "0\n5\n-2.5\n3\n\n",
                     Prompts("0", "5", "-2.5", "3") + kRootLabel + "-5.37274449173857E-001\r\n" +
                         "a= 5.00000000000000E+000   y= 6.67559459026625E-001\r\n"
                         "a= 2.50000000000000E+000   y= 6.67559459026625E-001\r\n"
                         "a= 0.00000000000000E+000   y= 6.67559459026625E-001\r\n" +
                         kClosing + "\r\n"},
        DialogueCase{"StopsOnStepSizeFromTen", "10\n1\n1\n0\n\n",
                     Prompts("10", "1", "1", "0") + kRootLabel + " 1.31597377779661E+000\r\n" +
                         kClosing + "\r\n"},
        DialogueCase{"AccumulatedRoundingShowsNearZero", "1\n-1\n0.2\n6\n\n",
                     Prompts("1", "-1", "0.2", "6") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         // 0.3224957015902363: the correction rounds the 15th digit up.
                         "a=-1.00000000000000E+000   y= 3.22495701590237E-001\r\n"
                         "a=-8.00000000000000E-001   y= 5.22495701590237E-001\r\n"
                         "a=-6.00000000000000E-001   y= 7.22495701590236E-001\r\n"
                         "a=-4.00000000000000E-001   y= 9.22495701590237E-001\r\n"
                         "a=-2.00000000000000E-001   y= 1.12249570159024E+000\r\n"
                         "a=-5.55111512312578E-017   y= 1.32249570159024E+000\r\n" +
                         kClosing + "\r\n"},
        // Enter alone: the read goes on into the next line, without a new prompt.
        DialogueCase{"EmptyLineWaitsForAnother", "\n  \n1\n1\n1\n0\n\n",
                     kHeading +
                         "     x  = \r\n  \r\n1\r\n aNach  = 1\r\n da_shag= 1\r\n аN= 0\r\n" +
                         kRootLabel + " 1.31597377779629E+000\r\n" + kClosing + "\r\n"},
        // The first number of a line is taken; the rest of the line is discarded.
        DialogueCase{"RestOfLineDiscarded", "1 2 3\n12 34\n1\n0\n\n",
                     Prompts("1 2 3", "12 34", "1", "0") + kRootLabel +
                         " 1.31597377779629E+000\r\n" + kClosing + "\r\n"},
        // The closing wait takes any line.
        DialogueCase{"ClosingWaitTakesAnyLine", "1\n1\n1\n0\nnot a number\n",
                     Prompts("1", "1", "1", "0") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         kClosing + "not a number\r\n"},
        // CR and CR LF end lines as LF does.
        DialogueCase{"CrAndCrLfAreEnter", "1\r1\r\n1\r\n0\r\r",
                     Prompts("1", "1", "1", "0") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         kClosing + "\r\n"},
        // At the closing wait, the end of input counts as Enter.
        DialogueCase{"EndOfInputAtClosingWait", "1\n1\n1\n0\n",
                     Prompts("1", "1", "1", "0") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         kClosing + "\r\n"},
        // A partly typed line at the end of input ends as if Enter followed.
        DialogueCase{"PartialLastLine", "1\n1\n1\n0\nbye",
                     Prompts("1", "1", "1", "0") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         kClosing + "bye\r\n"},
        // Rub-out (8 and 19) echoes 8 32 8; Esc (27) and Ctrl+Y (25) erase the line; 26 and
        // NUL do nothing.
        DialogueCase{"EditingKeys",
                     "9\b2\n1\x1b"
                     "3\n7\x13"
                     "1\n0\x1a\x00\n\n",
                     kHeading +
                         "     x  = 9\b \b2\r\n aNach  = 1\b \b3\r\n da_shag= 7\b \b1\r\n"
                         " аN= 0\r\n" +
                         kRootLabel + " 1.31597377779629E+000\r\n" + kClosing + "\r\n"},
        DialogueCase{"SmallIntBoundsAccepted", "1\n-32768\n1\n$0\n\n",
                     Prompts("1", "-32768", "1", "$0") + kRootLabel + " 1.31597377779629E+000\r\n" +
                         kClosing + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Input files as Windows tools write them: a UTF-8 byte order mark is skipped, and a file
// with a UTF-16 mark (either byte order) types the keys of its UTF-8 form, so every run
// has the transcript of the plain UTF-8 file.
struct MarkedInputCase {
  const char* name;
  std::string (*encode)(const std::string& utf8);
};

void PrintTo(const MarkedInputCase& c, std::ostream* os) {
  *os << c.name;
}

// The code points of well-formed UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    points.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

std::string Utf16(const std::string& utf8, bool little) {
  std::string out;
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += little ? std::string{low, high} : std::string{high, low};
  };
  unit(0xFEFF);
  for (const char32_t c : CodePoints(utf8)) {
    if (c < 0x10000) {
      unit(c);
    } else {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

class MarkedInput : public ::testing::TestWithParam<MarkedInputCase> {};

TEST_P(MarkedInput, SameRunAsTheUtf8File) {
  // Cyrillic, a character beyond the basic plane and CR LF line ends; a malformed number
  // and a range error as well as normal ends.
  const std::string inputs[] = {
      "1\r\n1\r\n0.5\r\n3\r\nГотово \xF0\x9F\x98\x80 \xE2\x82\xAC\r\n",
      "1\n1\n1\n0\n",
      "\xD0\xB6\n",
      "1\n40000\n",
      "1\n" + std::string(300, '7') + "\n1\n0\n\n",
  };
  for (const std::string& utf8 : inputs) {
    SCOPED_TRACE(utf8.substr(0, 40));
    const auto plain = RunProgram(utf8);
    const auto marked = RunProgram(GetParam().encode(utf8));
    EXPECT_EQ(marked.exit_code, plain.exit_code);
    EXPECT_EQ(marked.output, plain.output);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, MarkedInput,
    ::testing::Values(
        MarkedInputCase{"Utf8Mark", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }},
        MarkedInputCase{"Utf16Little", [](const std::string& s) { return Utf16(s, true); }},
        MarkedInputCase{"Utf16Big", [](const std::string& s) { return Utf16(s, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a mark at the very start is one; what is not a whole mark is typed as it stands.
TEST(MarkedInput, OnlyAWholeMarkAtTheStart) {
  // Typed as they stand: their code page 866 characters are echoed, and they are no number.
  const struct {
    std::string input;
    std::string echoed;
  } typed[] = {
      {"\xEF\xBB"
       "1\n",
       "     x  = я╗1\r\n"},
      {"\xFF"
       "1\n",
       "     x  = \u00A0"
       "1\r\n"},
      {"1\n\xEF\xBB\xBF"
       "1\n",
       " aNach  = я╗┐1\r\n"},  // a mark after the start
  };
  for (const auto& c : typed) {
    const auto run = RunProgram(c.input);
    EXPECT_NE(run.output.find(c.echoed), std::string::npos) << run.output;
    EXPECT_EQ(run.exit_code, 106) << testing::PrintToString(c.input);
  }
  // UTF-16 that ends early or holds a lone surrogate.
  const struct {
    std::string input;
    std::string same_as;
  } cut[] = {
      {"\xFF\xFE", ""},  // a mark alone: the input ends at once
      {"\xFF\xFE"
       "1\0\n"s,
       "1"},  // an odd last byte types nothing
      {"\xFE\xFF\xD8\x3D\0"
       "1\0\n"s,
       "\xEF\xBF\xBD"
       "1\n"},
  };
  for (const auto& c : cut) {
    const auto run = RunProgram(c.input);
    const auto transcript = RunProgram(c.same_as);
    EXPECT_EQ(run.output, transcript.output) << testing::PrintToString(c.input);
    EXPECT_EQ(run.exit_code, transcript.exit_code) << testing::PrintToString(c.input);
  }
}

TEST(DialogueRun, LineHoldsAtMost254TypedBytes) {
  const std::string typed = "1" + std::string(299, ' ') + "2";
  const auto run = RunProgram(typed + "\n1\n1\n0\n\n");
  EXPECT_EQ(run.exit_code, 0);
  const std::string echoed = kHeading + "     x  = 1" + std::string(253, ' ') + "\r\n";
  ASSERT_GE(run.output.size(), echoed.size());
  EXPECT_EQ(run.output.substr(0, echoed.size()), echoed);
}

TEST(DialogueRun, TenRowsEndNormally) {
  const auto run = RunProgram("1\n0\n0.1\n10\n\n");
  EXPECT_EQ(run.exit_code, 0);
  const auto lines = testing_support::SplitCrLf(run.output);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[9].substr(0, 24), "a= 3.00000000000000E-001");
  EXPECT_EQ(lines[14].substr(0, 24), "a= 8.00000000000000E-001");
  EXPECT_EQ(lines[16], kClosing);
}

}  // namespace

namespace {

// In a locale with another charset the texts come in that charset (here KOI8-R, from a
// locale built for the test).
TEST(DialogueRun, TextsInTheLocalesCharset) {
  // The cross C library that the emulator runs with comes without its gconv modules.
  if (std::string(NEWTON_EMULATOR) != "") GTEST_SKIP() << "no charset conversion under emulation";
  const std::string locales = testing_support::TestLocaleFolder("KOI8-R");
  if (locales.empty()) GTEST_SKIP() << "cannot build a KOI8-R locale here";
  const auto run = RunProgram("1\n1\n0.5\n0\n\n", {"LOCPATH=" + locales, "LANG=ru_RU.KOI8-R"});
  EXPECT_EQ(run.exit_code, 0);
  // "Введите" in KOI8-R.
  EXPECT_EQ(run.output.substr(0, 7), "\xf7\xd7\xc5\xc4\xc9\xd4\xc5");
  EXPECT_NE(run.output.find("\r\n     x  = 1\r\n"), std::string::npos);
}

}  // namespace
