// The console layer's start-up binding to the process's standard input and output: one
// per platform.
#pragma once

namespace console {

void BindStandardConsole();

}  // namespace console
