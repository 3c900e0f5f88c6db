// The checks the dialogue makes after its console operations and on its indices. Both
// locate their error at the return point of their own call, in the calling routine's frame:
// the check routines themselves never appear in a report.
#pragma once

// Range check failure: run-time error 201 at the return point of this call.
[[noreturn]] void FailRangeCheck();

// Returns when PendingConsoleResult is 0; otherwise clears it and raises it as a run-time
// error at the return point of this call.
void CheckConsoleResult();
