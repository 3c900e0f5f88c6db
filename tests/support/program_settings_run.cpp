#include "support/program_settings_run.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "failure/floating_point.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"
#include "support/function_bounds.h"

namespace testing_support {
namespace {

struct NamedFunction {
  const char* name;
  const char* symbol;
  FunctionBounds bounds;
};

NamedFunction known_functions[] = {
    {"FUNC", "FUNC", {}},
    {"NEWTON", "NEWTON", {}},
    {"ExpExtended", "_ZN6solver11ExpExtendedEe", {}},
    {"LnExtended", "_ZN6solver10LnExtendedEe", {}},
};

// Looked up only when a report needs describing, with one reading of the symbol table.
void FindKnownFunctions() {
  std::vector<std::string> symbols;
  for (const auto& function : known_functions) symbols.emplace_back(function.symbol);
  const std::vector<FunctionBounds> bounds = FindFunctions(symbols);
  for (std::size_t i = 0; i < bounds.size(); ++i) known_functions[i].bounds = bounds[i];
}

const char* RoutineOf(std::uintptr_t location) {
  for (const auto& function : known_functions)
    if (function.bounds.Contains(location)) return function.name;
  return "elsewhere";
}

// The routine that a frame belongs to, from the call just before its return location
// (a direct call: E8 and a 32-bit displacement).
const char* RoutineOfFrame(std::uintptr_t return_location) {
  const auto* call = reinterpret_cast<const unsigned char*>(return_location - 5);
  if (call[0] != 0xE8) return "unknown";
  std::int32_t displacement;
  std::memcpy(&displacement, call + 1, sizeof displacement);
  return RoutineOf(return_location + static_cast<std::intptr_t>(displacement));
}

void DescribeAndEnd(int exit_code) {
  const failure::FailureRecord& record = failure::Failure();
  if (record.ErrorLocation == 0) {
    std::fprintf(stderr, "no fault\n");
  } else {
    FindKnownFunctions();
    const auto* frame = static_cast<const std::uintptr_t*>(record.ErrorFrame);
    std::fprintf(stderr, "fault in %s, frame of %s returning into %s\n",
                 RoutineOf(record.ErrorLocation), RoutineOfFrame(frame[1]), RoutineOf(frame[1]));
  }
  std::fflush(stderr);
  _exit(exit_code);
}

}  // namespace

void RunUnderProgramSettings(const std::function<void()>& body) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  platform::InstallFaultHandler();
  failure::LoadFloatingPointSettings();
  failure::OpenReportStream();
  failure::SetProcessEnd(DescribeAndEnd);
  body();
  failure::ExitProgram();
}

}  // namespace testing_support
