#include "failure/exit_steps.h"

#include "failure/console_result.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"

namespace failure {
namespace {

struct RegisteredStep {
  ExitStage stage;
  ExitStep step;
};
RegisteredStep registered[kExitStepCapacity];
std::size_t registered_count = 0;

// The steps of this end, fixed when the exit steps begin. `begun` counts the steps begun:
// the exit steps entered again (by a fault inside a step) go on with the next one, so no
// step runs twice and no error is raised twice.
struct PlannedStep {
  ExitStep step;
  bool needs_clear_console_result;  // output steps do nothing after a failed write
};
// The layer's own steps: the report's head, trace and closing line, the report stream's
// flush, the fault handler's removal.
constexpr std::size_t kOwnSteps = 5;
PlannedStep plan[kExitStepCapacity + kOwnSteps];
std::size_t plan_size = 0;
std::size_t begun = 0;
bool exit_steps_begun = false;

void WriteHeadOfReport() {
  WriteReportHead(Failure().ErrorNumber, Failure().ErrorLocation);
}
void WriteTraceOfReport() {
  WriteReportTrace(Failure().ErrorFrame);
}

void Plan(ExitStep step, bool needs_clear_console_result = false) {
  plan[plan_size++] = {step, needs_clear_console_result};
}

void PlanStage(ExitStage stage, bool needs_clear_console_result = false) {
  for (std::size_t i = 0; i < registered_count; ++i)
    if (registered[i].stage == stage) Plan(registered[i].step, needs_clear_console_result);
}

void PlanExitSteps() {
  plan_size = 0;
  // Output placed before the error comes first, then the report.
  PlanStage(ExitStage::kBeforeReport);
  if (Failure().ErrorLocation != 0) {
    Plan(WriteHeadOfReport);
    Plan(WriteTraceOfReport);
    Plan(EndReport);
  }
  // Output still waiting in the console layer's buffer shows after the report.
  PlanStage(ExitStage::kAfterReport, true);
  // The report stream (the error streams carry nothing in this program).
  Plan(FlushReportStream);
  PlanStage(ExitStage::kRelease);
  Plan(platform::RemoveFaultHandler);
}

}  // namespace

bool RegisterExitStep(ExitStage stage, ExitStep step) {
  for (std::size_t i = 0; i < registered_count; ++i)
    if (registered[i].stage == stage && registered[i].step == step) return true;
  if (registered_count == kExitStepCapacity) return false;
  registered[registered_count++] = {stage, step};
  return true;
}

void RunExitSteps() {
  if (!exit_steps_begun) {
    exit_steps_begun = true;
    PlanExitSteps();
    begun = 0;
  }
  while (begun < plan_size) {
    const PlannedStep& next = plan[begun++];
    if (next.needs_clear_console_result && PendingConsoleResult != 0) continue;
    next.step();
  }
}

bool ExitStepsBegun() {
  return exit_steps_begun;
}

void ResetExitSteps() {
  exit_steps_begun = false;
  begun = plan_size = 0;
}

}  // namespace failure
