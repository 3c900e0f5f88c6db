// Runs a Windows program with its standard handles on pipes (CreateProcess).
#pragma once

#include <string>

#include "support/run_program.h"

namespace testing_support {

// Runs `command_line` with `input` on standard input and collects standard output and
// standard error; waits at most 30 s.
ProgramRun RunWindowsProgram(const std::string& command_line, const std::string& input);

}  // namespace testing_support
