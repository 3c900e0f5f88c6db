#include "command_line/command_line.h"

#include <initializer_list>
#include <string_view>

#include "platform/process_services.h"

namespace command_line {
namespace {

#if defined(_WIN32)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// NEWTON_VERSION comes from the build, which reads it from the VERSION file; a compile
// outside the build (a syntax check) has none.
#ifndef NEWTON_VERSION
#define NEWTON_VERSION "unknown"
#endif
constexpr std::string_view kVersionText = "newton-calc " NEWTON_VERSION "\n";

// The help text, in the pieces that differ between the platforms and those that do not.
constexpr std::string_view kUsage[] = {"Usage: newton-calc [--help | --version]\n",
                                       "Usage: newton-calc [--help | /? | --version]\n"};
constexpr std::string_view kDescription =
    "A console calculator: it asks for x, a start value and a step for a, and a\n"
    "row count; solves b^2 + e^(-b) - 2 = 0 by Newton's method from x; and prints\n"
    "the root b and a table of y = a*x^4 + b*ln(x^2 + b^2).\n"
    "It takes no other arguments: any other is ignored.\n";
constexpr std::string_view kHelpOption[] = {"  --help     print this text and exit\n",
                                            "  --help, /? print this text and exit\n"};
constexpr std::string_view kVersionOption = "  --version  print the version and exit\n";
constexpr std::string_view kManual[] = {"The manual: man newton-calc\n",
                                        "The manual: README.txt beside newton-calc.exe\n"};

// Writes `text` with each LF as the console's line end of the platform (CR LF on Windows).
void WriteLines(std::string_view text) {
  const std::string_view line_end = kWindows ? "\r\n" : "\n";
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    platform::WriteToHandle(platform::StandardHandle::kOutput, line.data(), line.size());
    if (end == std::string_view::npos) return;
    platform::WriteToHandle(platform::StandardHandle::kOutput, line_end.data(), line_end.size());
    text.remove_prefix(end + 1);
  }
}

}  // namespace

Request ChooseRequest(int argc, const char* const* argv, bool windows_spellings) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") return Request::kVersion;
    if (argument == "--help" || (windows_spellings && argument == "/?")) return Request::kHelp;
  }
  return Request::kRun;
}

void HandleCommandLine(int argc, const char* const* argv) {
  const Request request = ChooseRequest(argc, argv, kWindows);
  if (request == Request::kRun) return;
  if (request == Request::kVersion) {
    WriteLines(kVersionText);
  } else {
    for (const std::string_view piece :
         {kUsage[kWindows], kDescription, kHelpOption[kWindows], kVersionOption, kManual[kWindows]})
      WriteLines(piece);
  }
  // 0 even when standard output cannot be written: no exit code of a run depends on it.
  platform::EndProcess(0);
}

}  // namespace command_line
