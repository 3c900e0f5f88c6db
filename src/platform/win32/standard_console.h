// Binds the process's standard input and output to the console layer.
//
// A standard output that is a console gets the screen layer on the console's cells;
// otherwise (a pipe, a file) the placed bytes are written to it as a stream. A standard
// input that is a console gives keys from its input records; otherwise its bytes are the
// typed keys.
#pragma once

namespace console {

void BindStandardConsole();
// The console keeps what the run left on it; nothing to give back.
void ReleaseStandardConsole();

}  // namespace console
