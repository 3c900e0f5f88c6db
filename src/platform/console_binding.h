// The console layer's start-up binding to the process's standard input and output: one
// per platform. It also registers the exit steps its devices need (failure/exit_steps.h).
#pragma once

namespace platform {

void BindStandardConsole();

}  // namespace platform
