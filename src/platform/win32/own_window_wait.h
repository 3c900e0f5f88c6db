// A console window made for this run alone (started from Explorer, a shortcut, `start`)
// closes the moment the process ends, taking a run-time error report with it. In such a
// window the end waits for one key press, or for the window's close, after the report;
// the exit code stays the error's and nothing is added to the screen. A console that
// other processes share (cmd, a shell) and a console without a visible window (a
// pseudo-console, wine on a terminal) end at once, as does every normal run.
#pragma once

namespace platform::win32 {

// Registers the wait among the exit steps; for a standard output that is a console.
void WaitForKeyAfterReportInOwnWindow();

}  // namespace platform::win32
