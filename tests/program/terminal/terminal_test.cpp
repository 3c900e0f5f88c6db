// The whole program in a real terminal (tmux): the screen cell by cell, the cursor, the
// editing keys, wrapping and scrolling, the failure report's place, the terminal settings
// after every way out, and standard input or output redirected.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "support/tmux_session.h"

namespace {

using testing_support::TmuxSession;
using Rows = std::vector<std::string>;
using Cursor = std::pair<int, int>;

const std::string kProgram = "\"$PROGRAM\"";

const Rows kExampleRows = {
    "Введите следующие значения:",
    "     x  = 1",
    " aNach  = 1",
    " da_shag= 0.5",
    " аN= 3",
    "Результат вычисления по Ньютону: b= 1.31597377779629E+000",
    "a= 1.00000000000000E+000   y= 2.32249570159024E+000",
    "a= 1.50000000000000E+000   y= 2.82249570159024E+000",
    "a= 2.00000000000000E+000   y= 3.32249570159024E+000",
    " Для выхода из программы нажмите клавишу Enter",
};

Rows Padded(Rows rows, int height) {
  rows.resize(static_cast<std::size_t>(height));
  return rows;
}

// "$" and 8 upper-case hexadecimal digits.
bool IsLocation(const std::string& text) {
  if (text.size() != 9 || text[0] != '$') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i])) && (text[i] < 'A' || text[i] > 'F'))
      return false;
  return true;
}

class Terminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// Waits for the prompt on `row` (its trailing blank is not in the captured row), then
// types the value and Enter.
void Answer(TmuxSession& t, int row, const std::string& prompt, const std::string& value) {
  ASSERT_TRUE(t.WaitForRow(row, prompt)) << "no prompt " << prompt;
  t.Literal(value);
  t.Keys({"Enter"});
}

// The four values of the example run; leaves the program at its closing prompt.
void TypeExampleValues(TmuxSession& t) {
  Answer(t, 1, "     x  =", "1");
  Answer(t, 2, " aNach  =", "1");
  Answer(t, 3, " da_shag=", "0.5");
  Answer(t, 4, " аN=", "3");
  ASSERT_TRUE(t.WaitForRow(9, kExampleRows[9]));
}

TEST_F(Terminal, ExampleRunRowByRow) {
  TmuxSession t(80, 24, kProgram);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  EXPECT_EQ(t.Screen(), Padded({kExampleRows[0], "     x  ="}, 24));
  EXPECT_EQ(t.Cursor(), Cursor(10, 1));
  TypeExampleValues(t);
  EXPECT_EQ(t.Screen(), Padded(kExampleRows, 24));
  EXPECT_EQ(t.Cursor(), Cursor(46, 9));

  t.Keys({"Enter"});
  EXPECT_EQ(t.WaitForExit(), 0);
  EXPECT_EQ(t.Screen(), Padded(kExampleRows, 24));
  EXPECT_EQ(t.Cursor(), Cursor(0, 10));
}

TEST_F(Terminal, ExampleRunSendsLittleMoreThanItsText) {
  TmuxSession t(80, 24, kProgram);
  TypeExampleValues(t);
  t.Keys({"Enter"});
  ASSERT_EQ(t.WaitForExit(), 0);
  std::size_t text_bytes = 0;
  for (const auto& row : t.Screen()) text_bytes += row.size();
  const std::size_t sent = t.Output().size();
  RecordProperty("bytes_sent", static_cast<int>(sent));
  RecordProperty("text_bytes", static_cast<int>(text_bytes));
  EXPECT_LT(sent, 3 * text_bytes) << sent << " bytes sent for " << text_bytes << " bytes of text";
}

TEST_F(Terminal, EditingKeys) {
  TmuxSession t(80, 24, kProgram);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  t.Literal("12");
  t.Keys({"Home"});
  t.Literal("3");
  ASSERT_TRUE(t.WaitForRow(1, "     x  = 32"));
  EXPECT_EQ(t.Cursor(), Cursor(11, 1));

  // End, then rub-out from the end of the line.
  t.Keys({"End", "BSpace"});
  ASSERT_TRUE(t.WaitForRow(1, "     x  = 3"));
  EXPECT_EQ(t.Cursor(), Cursor(11, 1));

  // A lone Esc erases the line (after the short wait that tells it from a sequence).
  t.Literal("7");
  ASSERT_TRUE(t.WaitForRow(1, "     x  = 37"));
  t.Keys({"Escape"});
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  EXPECT_EQ(t.Cursor(), Cursor(10, 1));

  // Keys line input ignores change nothing; the value typed after them is read.
  t.Keys({"Up", "F5", "Delete", "C-z"});
  Answer(t, 1, "     x  =", "4");
  ASSERT_TRUE(t.WaitForRow(2, " aNach  ="));
  EXPECT_EQ(t.Screen()[1], "     x  = 4");
}

// Backspace rubs out whether the terminal sends DEL (tmux's BSpace) or BS (C-h), whatever
// `stty erase` names; neither is typed as a glyph.
TEST_F(Terminal, BackspaceRubsOutWhateverTheEraseCharacter) {
  for (const std::string erase : {"^H", "^?"}) {
    TmuxSession t(80, 24, "stty erase '" + erase + "'; " + kProgram);
    ASSERT_TRUE(t.WaitForRow(1, "     x  =")) << erase;
    t.Literal("123");
    ASSERT_TRUE(t.WaitForRow(1, "     x  = 123")) << erase;
    t.Keys({"BSpace"});
    ASSERT_TRUE(t.WaitForRow(1, "     x  = 12")) << erase;
    t.Keys({"C-h"});
    ASSERT_TRUE(t.WaitForRow(1, "     x  = 1")) << erase;
    Answer(t, 1, "     x  = 1", "5");
    ASSERT_TRUE(t.WaitForRow(2, " aNach  =")) << erase;
    EXPECT_EQ(t.Screen()[1], "     x  = 15") << erase;
  }
}

// The keypad in the application mode that the program asks for while it runs: keypad
// Enter ends the line, keypad digits, point and / type their characters; Ctrl+J stays a
// typed byte 10 (its echo moves the cursor down a row, the line stays open).
TEST_F(Terminal, KeypadKeysInApplicationMode) {
  TmuxSession t(80, 24, kProgram);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  EXPECT_TRUE(t.WaitForFormat("#{keypad_flag}", "1"));
  t.Keys({"KP1", "KP.", "KP5", "KPEnter"});
  ASSERT_TRUE(t.WaitForRow(2, " aNach  =")) << t.Screen()[1];
  EXPECT_EQ(t.Screen()[1], "     x  = 1.5");

  t.Keys({"KP3", "C-j"});
  ASSERT_TRUE(t.WaitForScreen([&](const Rows&) { return t.Cursor() == Cursor(11, 3); }));
  t.Keys({"KPEnter"});
  ASSERT_TRUE(t.WaitForRow(4, " da_shag="));
  EXPECT_EQ(t.Screen()[2], " aNach  = 3");
  EXPECT_EQ(t.Screen()[3], "");

  t.Keys({"KP/"});
  ASSERT_TRUE(t.WaitForRow(4, " da_shag= /"));
  t.Keys({"BSpace", "KP0", "KP.", "KP2", "KPEnter"});
  Answer(t, 5, " аN=", "1");
  ASSERT_TRUE(t.WaitForRow(8, kExampleRows[9]));
  EXPECT_EQ(t.Screen()[4], " da_shag= 0.2");
  EXPECT_EQ(t.Screen()[7].rfind("a= 3.00000000000000E+000   y= ", 0), 0u) << t.Screen()[7];
  t.Keys({"KPEnter"});
  EXPECT_EQ(t.WaitForExit(), 0);
  EXPECT_TRUE(t.WaitForFormat("#{keypad_flag}", "0"));
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

TEST_F(Terminal, NarrowShortWindowWrapsAndScrolls) {
  TmuxSession t(20, 5, kProgram);
  // The heading is wider than the window: it goes on at the left edge of the next row.
  ASSERT_TRUE(t.WaitForRow(2, "     x  ="));
  EXPECT_EQ(t.Screen(), Padded({"Введите следующие зн", "ачения:", "     x  ="}, 5));

  // The echo wraps as well; the window is full after the next prompt.
  Answer(t, 2, "     x  =", "12345678901");
  ASSERT_TRUE(t.WaitForRow(4, " aNach  ="));
  EXPECT_EQ(t.Screen(),
            (Rows{"Введите следующие зн", "ачения:", "     x  = 1234567890", "1", " aNach  ="}));

  // Enter on the bottom row scrolls: the top row goes to the scrollback.
  Answer(t, 4, " aNach  =", "1");
  ASSERT_TRUE(t.WaitForRow(4, " da_shag="));
  EXPECT_EQ(t.Screen(), (Rows{"ачения:", "     x  = 1234567890", "1", " aNach  = 1", " da_shag="}));
  EXPECT_EQ(t.History(1), Rows{"Введите следующие зн"});

  // An echo that fills the bottom row scrolls at once, and goes on on the new bottom row.
  t.Literal("0.5000000000000");
  ASSERT_TRUE(t.WaitForRow(4, "00000"));
  EXPECT_EQ(t.Screen(),
            (Rows{"     x  = 1234567890", "1", " aNach  = 1", " da_shag= 0.50000000", "00000"}));
  EXPECT_EQ(t.Cursor(), Cursor(5, 4));
  EXPECT_EQ(t.History(2), (Rows{"Введите следующие зн", "ачения:"}));

  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitForRow(4, " аN="));
  EXPECT_EQ(t.Screen(), (Rows{"1", " aNach  = 1", " da_shag= 0.50000000", "00000", " аN="}));
  EXPECT_EQ(t.Cursor(), Cursor(5, 4));
}

TEST_F(Terminal, FailureReportStartsBelowTheEchoedInput) {
  TmuxSession t(80, 24, kProgram);
  Answer(t, 1, "     x  =", "1");
  Answer(t, 2, " aNach  =", "abc");
  EXPECT_EQ(t.WaitForExit(), 106);
  const Rows screen = t.Screen();
  EXPECT_EQ(screen[2], " aNach  = abc");
  const std::string first = "Runtime error 106 at ";
  ASSERT_EQ(screen[3].substr(0, first.size()), first);
  const std::string location = screen[3].substr(first.size());
  EXPECT_TRUE(IsLocation(location)) << screen[3];
  EXPECT_EQ(screen[4], "  " + location);
  EXPECT_TRUE(screen[5].substr(0, 2) == "  " && IsLocation(screen[5].substr(2))) << screen[5];
  for (std::size_t row = 6; row < screen.size(); ++row) EXPECT_EQ(screen[row], "") << row;
  EXPECT_EQ(t.Cursor(), Cursor(0, 7));  // after the report's closing empty line
}

struct WayOut {
  const char* name;
  void (*act)(TmuxSession&);
  int status;
};
void PrintTo(const WayOut& w, std::ostream* os) {
  *os << w.name;
}

class TerminalSettings : public Terminal, public testing::WithParamInterface<WayOut> {};

TEST_P(TerminalSettings, AreAsFoundAfterTheRun) {
  TmuxSession t(80, 24, kProgram);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  GetParam().act(t);
  EXPECT_EQ(t.WaitForExit(), GetParam().status);
  EXPECT_NE(t.SettingsBefore(), "");
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
  EXPECT_TRUE(t.WaitForFormat("#{keypad_flag}", "0"));
}

void SendSignal(TmuxSession& t, int signal_number) {
  const int pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  kill(pid, signal_number);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, TerminalSettings,
    testing::Values(
        WayOut{"NormalEnd",
               [](TmuxSession& t) {
                 TypeExampleValues(t);
                 t.Keys({"Enter"});
               },
               0},
        WayOut{"RunTimeError", [](TmuxSession& t) { Answer(t, 1, "     x  =", "abc"); }, 106},
        WayOut{"CtrlC", [](TmuxSession& t) { t.Keys({"C-c"}); }, 128 + SIGINT},
        WayOut{"Terminated", [](TmuxSession& t) { SendSignal(t, SIGTERM); }, 128 + SIGTERM},
        WayOut{"HungUp", [](TmuxSession& t) { SendSignal(t, SIGHUP); }, 128 + SIGHUP},
        WayOut{"UserSignal", [](TmuxSession& t) { SendSignal(t, SIGUSR1); }, 128 + SIGUSR1}),
    [](const auto& info) { return std::string(info.param.name); });

// TERM=dumb: not one escape sequence, not even the keyboard query or a keypad mode; output
// and echo go out as on a plain stream, rub-out included, and the run ends as usual.
TEST_F(Terminal, DumbTerminalGetsNoEscapeSequence) {
  TmuxSession t(80, 24, "TERM=dumb " + kProgram);
  ASSERT_TRUE(t.WaitForRow(1, "     x  ="));
  t.Literal("12");
  t.Keys({"BSpace"});
  Answer(t, 1, "     x  = 1", "");
  Answer(t, 2, " aNach  =", "1");
  Answer(t, 3, " da_shag=", "0.5");
  Answer(t, 4, " аN=", "3");
  ASSERT_TRUE(t.WaitForRow(9, kExampleRows[9]));
  t.Keys({"Enter"});
  EXPECT_EQ(t.WaitForExit(), 0);
  EXPECT_EQ(t.Screen(), Padded(kExampleRows, 24));
  EXPECT_EQ(t.Output().find('\x1b'), std::string::npos) << t.Output();
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

TEST_F(Terminal, StandardInputFromAPipeIsTypedAndEchoed) {
  TmuxSession t(80, 24, "printf '1\\n1\\n0.5\\n3\\n\\n' | " + kProgram);
  EXPECT_EQ(t.WaitForExit(), 0);
  const Rows screen = t.Screen();
  EXPECT_EQ(Rows(screen.begin(), screen.begin() + 5),
            Rows(kExampleRows.begin(), kExampleRows.begin() + 5));
  EXPECT_EQ(screen[9], kExampleRows[9]);
  EXPECT_EQ(t.Cursor(), Cursor(0, 10));
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

TEST_F(Terminal, StandardOutputToAFileTakesKeysFromTheTerminal) {
  TmuxSession t(80, 24, kProgram + " > \"$DIR/stdout\"");
  const auto has = [&](const std::string& text) {
    return t.WaitForFile("stdout",
                         [&](const std::string& s) { return s.find(text) != std::string::npos; });
  };
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"     x  = ", "1"}, {" aNach  = ", "1"}, {" da_shag= ", "0.5"}, {" аN= ", "3"}};
  for (const auto& [prompt, value] : answers) {
    ASSERT_TRUE(has(prompt)) << prompt;
    t.Literal(value);
    t.Keys({"Enter"});
    ASSERT_TRUE(has(prompt + value + "\r\n"));
  }
  ASSERT_TRUE(has(kExampleRows[9]));
  t.Keys({"Enter"});
  EXPECT_EQ(t.WaitForExit(), 0);
  EXPECT_EQ(t.ReadFile("stdout").rfind(
                "Введите следующие значения:\r\n     x  = 1\r\n aNach  = 1\r\n da_shag= 0.5\r\n"
                " аN= 3\r\n",
                0),
            0u);
  EXPECT_EQ(t.Screen(), Padded({}, 24));  // the terminal echoes nothing by itself
  EXPECT_EQ(t.SettingsAfter(), t.SettingsBefore());
}

}  // namespace
