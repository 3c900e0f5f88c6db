// The program's only two options, --version and --help (on Windows /? as well): either
// prints its text to standard output and ends the process with exit code 0 before
// anything else starts. Every other argument is ignored.
#pragma once

namespace command_line {

enum class Request { kRun, kVersion, kHelp };

// The first argument after the program's name that is an option decides; kRun when none
// is. `windows_spellings` adds /? for help.
Request ChooseRequest(int argc, const char* const* argv, bool windows_spellings);

// Called first in main: prints the text of the option among the arguments, if any, with
// the platform's line ends, and ends the process; returns when there is none.
void HandleCommandLine(int argc, const char* const* argv);

}  // namespace command_line
