// Steps that other layers register to run among the exit steps, so that the failure layer
// ends the run without knowing which devices the run used.
//
// The exit steps, for the normal end and for a run-time error alike:
//   1. the steps registered for kBeforeReport;
//   2. the report, where an error was raised: its head, its trace, its closing line;
//   3. the steps registered for kAfterReport, each only while PendingConsoleResult is 0;
//   4. the report stream's flush;
//   5. the steps registered for kRelease;
//   6. the fault handler's removal and the end of the process.
// Each step begins at most once. A fault inside a step ends that step and the next one
// begins: a fault in the trace walk ends the walk, and the report's closing line follows.
#pragma once

#include <cstddef>

namespace failure {

enum class ExitStage {
  kBeforeReport,  // output placed before the error is delivered ahead of its report
  kAfterReport,   // output still held back is shown after the report
  kRelease,       // devices get back the state they had before the run
};

using ExitStep = void (*)();

// Registered steps at most, over all stages. Nothing is allocated.
inline constexpr std::size_t kExitStepCapacity = 8;

// Adds `step` to the end of `stage`. Registering a step again for the same stage changes
// nothing, so a binding that runs more than once registers once. False when full.
bool RegisterExitStep(ExitStage stage, ExitStep step);

// The failure layer's own use (runtime_error.cpp). Runs the exit steps not yet begun, the
// report from the failure record (failure/runtime_error.h) among them, and returns: the
// caller then ends the process. Entered again, by a fault inside a step, it goes on with
// the next step.
void RunExitSteps();
// Whether the exit steps have begun since the start or the last reset.
bool ExitStepsBegun();
// Forgets the progress of the exit steps (for in-process harnesses); registered steps stay.
void ResetExitSteps();

}  // namespace failure
