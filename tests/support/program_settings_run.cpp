#include "support/program_settings_run.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "arith/floating_point_settings.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"
#include "real.h"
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
    {"ExpExtended", "_ZN6solver11ExpExtendedE", {}},
    {"LnExtended", "_ZN6solver10LnExtendedE", {}},
};

// Looked up only when a report needs describing, with one reading of the symbol table.
void FindKnownFunctions() {
  std::vector<std::string> symbols;
  for (const auto& function : known_functions) {
    // The solver's functions of Extended: its mangled name ends theirs (typeid names are
    // mangled type names).
    const std::string symbol = function.symbol;
    symbols.push_back(symbol.back() == 'E' ? symbol + typeid(Extended).name() : symbol);
  }
  const std::vector<FunctionBounds> bounds = FindFunctions(symbols);
  for (std::size_t i = 0; i < bounds.size(); ++i) known_functions[i].bounds = bounds[i];
}

const char* RoutineOf(std::uintptr_t location) {
  for (const auto& function : known_functions)
    if (function.bounds.Contains(location)) return function.name;
  return "elsewhere";
}

// The routine that a frame belongs to, from the call just before its return location
// (a direct call: E8 and a 32-bit displacement on x86-64, BL on aarch64).
const char* RoutineOfFrame(std::uintptr_t return_location) {
#if defined(__aarch64__)
  std::uint32_t call;
  std::memcpy(&call, reinterpret_cast<const void*>(return_location - 4), sizeof call);
  if ((call & 0xFC000000u) != 0x94000000u) return "unknown";
  // imm26, a signed count of instructions from the call.
  const auto offset = static_cast<std::int32_t>(call << 6) >> 6;
  return RoutineOf(return_location - 4 + static_cast<std::intptr_t>(offset) * 4);
#else
  const auto* call = reinterpret_cast<const unsigned char*>(return_location - 5);
  if (call[0] != 0xE8) return "unknown";
  std::int32_t displacement;
  std::memcpy(&displacement, call + 1, sizeof displacement);
  return RoutineOf(return_location + static_cast<std::intptr_t>(displacement));
#endif
}

void DescribeAndEnd(int exit_code) {
  const failure::FailureRecord& record = failure::Failure();
  if (record.ErrorLocation == 0) {
    std::fprintf(stderr, "no fault\n");
  } else {
    FindKnownFunctions();
    const auto* frame = reinterpret_cast<const std::uintptr_t*>(record.ErrorFrame);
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
  arith::LoadFloatingPointSettings();
  failure::OpenReportStream();
  failure::SetProcessEnd(DescribeAndEnd);
  body();
  failure::ExitProgram();
}

}  // namespace testing_support
