// The whole dialogue in-process on the memory device: the runs that benchmarks and fuzzers
// repeat thousands of times end as the process would, and leave nothing behind for the next.
#include "support/in_process_dialogue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <iterator>
#include <string>
#include <string_view>

#include "console/cp866.h"

namespace {

using testing_support::InProcessDialogue;

// The code page 866 bytes the cells hold for a UTF-8 text.
std::string Cp866(std::string_view utf8) {
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size();)
    bytes += static_cast<char>(console::Cp866FromUnicode(console::DecodeUtf8(utf8, i)));
  return bytes;
}

std::string TrimmedRow(console::MemoryDevice& device, int row) {
  std::string text = device.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(InProcessDialogue, ExampleRunFillsTheWindowAndExitsWithZero) {
  InProcessDialogue dialogue;
  console::ScriptedKeyInput keys;
  keys.Text("1").Enter().Text("1").Enter().Text("0.5").Enter().Text("3").Enter().Enter();
  EXPECT_EQ(dialogue.Run(keys), 0);
  EXPECT_EQ(dialogue.report(), "");
  const std::string rows[] = {
      Cp866("Введите следующие значения:"),
      Cp866("     x  = 1"),
      Cp866(" aNach  = 1"),
      Cp866(" da_shag= 0.5"),
      Cp866(" аN= 3"),
      Cp866("Результат вычисления по Ньютону: b= 1.31597377779629E+000"),
      "a= 1.00000000000000E+000   y= 2.32249570159024E+000",
      "a= 1.50000000000000E+000   y= 2.82249570159024E+000",
      "a= 2.00000000000000E+000   y= 3.32249570159024E+000",
      Cp866(" Для выхода из программы нажмите клавишу Enter"),
  };
  for (int row = 1; row <= 10; ++row)
    EXPECT_EQ(TrimmedRow(dialogue.device(), row), rows[row - 1]) << "row " << row;
  EXPECT_EQ(dialogue.device().cursor(), (console::CellPosition{1, 11}));
}

// Errors raised by checks and by floating-point traps both come back with their number and
// the report; the runs after them start from a clean state. So they do with the fuzzers'
// settings: the fault handler installed once for all runs, a small window.
TEST(InProcessDialogue, ErrorsAndFaultsEndTheRunWithTheirNumber) {
  struct Case {
    const char* name;
    std::string_view lines;
    int exit_code;
  };
  const Case cases[] = {
      {"malformed number", "1\nabc\n", 106},
      {"beyond a Small integer", "1\n32768\n", 201},
      {"eleventh row", "1\n1\n1\n11\n", 201},
      {"overflow in the solver", "-710\n1\n1\n1\n", 205},
      {"x beyond binary64", "1e400\n", 205},
      {"x beyond the 80-bit range", "1e5000\n", 205},
      {"input ends at a prompt", "1\n", 100},
      {"input ends at the closing wait", "1\n1\n0.5\n3\n", 0},
      {"normal run after the errors", "1\n1\n0.5\n3\n\n", 0},
  };
  struct Setting {
    const char* name;
    testing_support::InProcessOptions options;
  };
  const Setting settings[] = {
      {"defaults", {}},
      {"handler kept, 40x10", {.keep_fault_handler = true, .columns = 40, .rows = 10}},
      {"handler kept, 40x10, report in memory",
       {.keep_fault_handler = true, .report_in_memory = true, .columns = 40, .rows = 10}},
  };
  // The report of each case as the first setting captured it through the pipe: every
  // setting must give the same bytes.
  std::string first_reports[std::size(cases)];
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.name);
    InProcessDialogue dialogue(setting.options);
    console::ScriptedKeyInput keys;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      keys.Clear();
      for (const char ch : c.lines)
        ch == '\n' ? keys.Enter() : keys.Byte(static_cast<std::uint8_t>(ch));
      EXPECT_EQ(dialogue.Run(keys), c.exit_code) << c.name;
      if (c.exit_code != 0) {
        EXPECT_EQ(
            dialogue.report().rfind("Runtime error " + std::to_string(c.exit_code) + " at $", 0),
            0u)
            << c.name << ": " << dialogue.report();
      } else {
        EXPECT_EQ(dialogue.report(), "") << c.name;
      }
      if (&setting == &settings[0]) {
        first_reports[i] = dialogue.report();
      } else {
        EXPECT_EQ(dialogue.report(), first_reports[i]) << c.name;
      }
    }
  }
}

// A real crash must still show as one while the fault handler is kept: SIGSEGV, SIGBUS and
// SIGILL are the caller's between and during runs, and every handler is the caller's again
// once the dialogue is gone.
TEST(InProcessDialogue, KeptFaultHandlerLeavesTheCallersCrashHandlers) {
  struct sigaction mine {};
  mine.sa_handler = [](int) {};
  sigemptyset(&mine.sa_mask);
  struct sigaction saved_segv {
  }, saved_fpe{};
  ASSERT_EQ(sigaction(SIGSEGV, &mine, &saved_segv), 0);
  ASSERT_EQ(sigaction(SIGFPE, &mine, &saved_fpe), 0);
  const auto handler_of = [](int signal_number) {
    struct sigaction now {};
    sigaction(signal_number, nullptr, &now);
    return now.sa_handler;
  };
  {
    InProcessDialogue dialogue({.keep_fault_handler = true});
    EXPECT_NE(handler_of(SIGFPE), mine.sa_handler);
    EXPECT_EQ(handler_of(SIGSEGV), mine.sa_handler);
    console::ScriptedKeyInput keys;
    keys.Text("1e400").Enter();
    EXPECT_EQ(dialogue.Run(keys), 205);
    EXPECT_NE(handler_of(SIGFPE), mine.sa_handler);
    EXPECT_EQ(handler_of(SIGSEGV), mine.sa_handler);
  }
  EXPECT_EQ(handler_of(SIGFPE), mine.sa_handler);
  EXPECT_EQ(handler_of(SIGSEGV), mine.sa_handler);
  sigaction(SIGSEGV, &saved_segv, nullptr);
  sigaction(SIGFPE, &saved_fpe, nullptr);
}

// Fuzzers keep standard output on the report pipe for the dialogue's whole life: the
// reports still arrive run by run, and standard output is the caller's again afterwards.
TEST(InProcessDialogue, OutputCapturedForItsLifetimeKeepsReportsApart) {
  struct stat before {};
  ASSERT_EQ(fstat(1, &before), 0);
  {
    InProcessDialogue dialogue({.capture_for_lifetime = true});
    console::ScriptedKeyInput keys;
    keys.Text("1").Enter().Text("abc").Enter();
    EXPECT_EQ(dialogue.Run(keys), 106);
    EXPECT_EQ(dialogue.report().rfind("Runtime error 106 at $", 0), 0u) << dialogue.report();
    keys.Clear();
    keys.Text("1").Enter().Text("1").Enter().Text("0.5").Enter().Text("3").Enter().Enter();
    EXPECT_EQ(dialogue.Run(keys), 0);
    EXPECT_EQ(dialogue.report(), "");
  }
  struct stat after {};
  ASSERT_EQ(fstat(1, &after), 0);
  EXPECT_EQ(after.st_dev, before.st_dev);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

}  // namespace
