// Runs code the way the program runs it: under the program's fault handler and
// floating-point settings, ending the process as the program ends. Meant for the child of a
// death test.
#pragma once

#include <functional>

namespace testing_support {

// In this order: standard output joins standard error (where a death test looks), the fault
// handler is installed, the floating-point settings are loaded, the report stream is
// opened; then `body` runs and the program's normal end follows. On the way out, after the
// report, one line goes to standard error, "fault in R1, frame of R2 returning into R3", or
// "no fault". R1 is the routine of the fault location, R2 the routine whose frame the report
// starts from, R3 the routine of that frame's return location; each is one of FUNC, NEWTON,
// ExpExtended, LnExtended or "elsewhere". Then the process ends with the program's exit code.
[[noreturn]] void RunUnderProgramSettings(const std::function<void()>& body);

}  // namespace testing_support
