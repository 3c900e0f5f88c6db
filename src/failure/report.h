// The run-time error report, written to standard output through a stream of its own.
#pragma once

#include <cstdint>

namespace failure {

// Trace lines at most: 8 + 1 when standard output is a character device, 256 + 1 otherwise.
inline constexpr int TraceLimitOnDevice = 8;
inline constexpr int TraceLimit = 256;

// "  $" and the location as exactly 8 upper-case hexadecimal digits; writes 11 bytes.
void FormatReturnLocation(std::uintptr_t location, char out[11]);

// Opens the report stream on standard output (at start-up).
void OpenReportStream();

// Writes the whole report: WriteReportHead, WriteReportTrace and EndReport.
void WriteReport(std::uint16_t number, std::uintptr_t location, std::uintptr_t frame);

// The report in its three parts, each line ending CR LF. The exit steps run them as steps
// of their own, so that a fault in the trace walk still leaves the closing empty line.
// "Runtime error N at $HHHHHHHH" and the location again.
void WriteReportHead(std::uint16_t number, std::uintptr_t location);
// The return locations of the trace walked from `frame` (platform/call_chain.h), never
// leaving the thread's stack.
void WriteReportTrace(std::uintptr_t frame);
// The closing empty line.
void EndReport();

// Hands the report stream's pending bytes to standard output.
void FlushReportStream();

}  // namespace failure
