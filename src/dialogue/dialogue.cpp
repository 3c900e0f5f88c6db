/*
 * Runs one session: four prompted values go into module-level variables, NEWTON turns a copy of x
 * into the root, and ResultTable prints its rows from those same variables. Reads and writes only
 * record a failure in PendingConsoleResult; the CheckConsoleResult after them raises it. The order
 * matters, as the table needs the typed values and the finished B.
 */
#include "dialogue/dialogue.h"

#include "console/console_layer.h"
#include "console/cp866.h"
#include "console/text/text_io.h"
#include "dialogue/result_table.h"
#include "dialogue/variables.h"
#include "failure/checks.h"
#include "failure/runtime_error.h"
#include "solver/newton.h"

Real X, DA, B, A, UNDERLN, Y;
SmallInt AN, N, I;
MASSIVE MS;

void ResetDialogueVariables() {
  X = DA = B = A = UNDERLN = Y = 0;
  AN = N = I = 0;
  MS = MASSIVE{};
}

namespace {

using console::Cp866;

constexpr auto kHeading = Cp866("Введите следующие значения:");
constexpr auto kPromptX = Cp866("     x  = ");
constexpr auto kPromptAN = Cp866(" aNach  = ");
constexpr auto kPromptDA = Cp866(" da_shag= ");
constexpr auto kPromptN = Cp866(" аN= ");  // Cyrillic а, Latin N
constexpr auto kRootLabel = Cp866("Результат вычисления по Ньютону: b=");
constexpr auto kClosingPrompt = Cp866(" Для выхода из программы нажмите клавишу Enter");

// The steps below are inlined into Dialogue: every check is located in the main routine.

__attribute__((always_inline)) inline void Prompt(std::string_view prompt) {
  console::WriteText(prompt);
  CheckConsoleResult();
  console::EndWrite();
  CheckConsoleResult();
}

__attribute__((always_inline)) inline Real PromptReal(std::string_view prompt) {
  Prompt(prompt);
  const Extended value = console::ReadReal();
  CheckConsoleResult();
  // Narrowed before EndReadLine, so a fault here comes before the rest of the line is discarded.
  const Real stored = StoreReal(value);  // a value beyond binary64 faults here
  console::EndReadLine();
  CheckConsoleResult();
  return stored;
}

__attribute__((always_inline)) inline SmallInt PromptSmallInt(std::string_view prompt) {
  Prompt(prompt);
  const std::int32_t value = console::ReadInteger();
  CheckConsoleResult();
  // Must precede the cast, which would wrap: 32768 would be stored as -32768.
  if (value < -32768 || value > 32767) FailRangeCheck();
  const auto stored = static_cast<SmallInt>(value);
  console::EndReadLine();
  CheckConsoleResult();
  return stored;
}

}  // namespace

__attribute__((noinline)) void Dialogue() {
  console::ClrScr();
  console::WriteText(kHeading.View());
  CheckConsoleResult();
  console::WriteLineEnd();
  CheckConsoleResult();

  X = PromptReal(kPromptX.View());
  AN = PromptSmallInt(kPromptAN.View());
  DA = PromptReal(kPromptDA.View());
  N = PromptSmallInt(kPromptN.View());

  // NEWTON overwrites its argument, and the table still needs X.
  B = X;
  NEWTON(B);

  console::WriteText(kRootLabel.View());
  CheckConsoleResult();
  console::WriteReal(B);
  CheckConsoleResult();
  console::WriteLineEnd();
  CheckConsoleResult();

  // N below 1 prints no rows; with N = 12, ten rows appear, then MS(11) raises 201.
  ResultTable();

  console::WriteText(kClosingPrompt.View());
  CheckConsoleResult();
  console::EndWrite();
  CheckConsoleResult();
  // With the typed line used up, this waits for a new one, which is the closing Enter.
  console::EndReadLine();
  CheckConsoleResult();
  failure::ExitProgram();
}
