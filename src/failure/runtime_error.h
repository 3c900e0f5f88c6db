// Run-time errors and the normal end: the one way the program ends, normally or not.
#pragma once

#include <cstdint>

namespace failure {

// The failure record, one per process.
struct FailureRecord {
  std::uint16_t ErrorNumber = 0;
  std::uintptr_t ErrorLocation = 0;  // null: no report
  std::uintptr_t ErrorFrame = 0;     // a frame reference of platform/call_chain.h
  std::int32_t ProcessExitCode = 0;
};
const FailureRecord& Failure();

// Records the error, runs the exit steps (failure/exit_steps.h) and ends the process with
// the number's low 8 bits as exit code. Raised again while the exit steps run (a fault
// inside one of them), it records nothing: the exit steps go on with the next step.
[[noreturn]] void RaiseRunTimeError(std::uint16_t number, std::uintptr_t location,
                                    std::uintptr_t frame);

// The normal end: the exit steps with exit code 0 and no report.
[[noreturn]] void ExitProgram();

// How the process finally ends; platform::EndProcess by default. Test and benchmark
// harnesses that run the dialogue in-process put a function here that does not return to
// its caller (it leaves by longjmp, or ends the process itself).
using ProcessEnd = void (*)(int exit_code);
void SetProcessEnd(ProcessEnd end);

// Clears the failure record, the pending console result and the progress of the exit
// steps (for in-process harnesses); registered exit steps stay.
void ResetFailureState();

}  // namespace failure
