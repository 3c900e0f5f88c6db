#include "failure/report.h"

#include <cstring>
#include <string_view>

#include "failure/console_result.h"
#include "platform/call_chain.h"
#include "platform/flushing_buffer.h"
#include "platform/process_services.h"

namespace failure {
namespace {

// Standard output for the report: a failed write leaves its console result, which ends
// the rest of the report.
bool WriteReportBytes(void* /*context*/, const char* data, std::size_t size) {
  if (platform::WriteToHandle(platform::StandardHandle::kOutput, data, size)) return true;
  PendingConsoleResult = kErrorWriteFailed;
  return false;
}

// The report stream: 256 bytes over standard output. On a character device every line
// is written at its line end; otherwise the bytes wait until the buffer is full or the
// stream is flushed in the exit steps.
struct ReportStream {
  platform::FlushingBuffer<256> out{platform::ByteSink{WriteReportBytes, nullptr}};
  // Whether standard output is a character device: asked at the first line end, so that
  // a run that writes no report makes no system call for it.
  bool device_known = false;
  bool on_device = false;
};
constinit ReportStream stream;  // zero-filled at load: no start-up code

bool StandardOutputIsDevice() {
  return platform::IsCharacterDevice(platform::StandardHandle::kOutput);
}

void Deliver() {
  if (PendingConsoleResult == 0) stream.out.Flush();
}

void Put(const char* bytes, std::size_t size) {
  if (PendingConsoleResult == 0) stream.out.Append(bytes, size);
}

// Asked once per opening of the stream: the line ends and the trace limit both follow it.
bool OnDevice() {
  if (!stream.device_known) {
    stream.on_device = StandardOutputIsDevice();
    stream.device_known = true;
  }
  return stream.on_device;
}

void PutLineEnd() {
  Put("\r\n", 2);
  if (OnDevice()) Deliver();
}

void PutLocationLine(std::uintptr_t location) {
  char line[11];
  FormatReturnLocation(location, line);
  Put(line, sizeof line);
  PutLineEnd();
}

// Follows the frames from `frame` towards the callers, one line per return location.
void WalkTrace(std::uintptr_t frame) {
  const int limit = OnDevice() ? TraceLimitOnDevice : TraceLimit;
  std::uintptr_t current = frame;
  std::uintptr_t previous = current - 1;
  int count = 0;
  while (current > previous) {
    std::uintptr_t return_location = 0, caller_frame = 0;
    if (!platform::ReadFrame(current, return_location, caller_frame)) break;  // ends the walk
    if (return_location == 0) break;
    PutLocationLine(return_location);
    if (caller_frame == 0) break;
    if (++count > limit) break;
    previous = current;
    current = caller_frame;
  }
}

}  // namespace

void FormatReturnLocation(std::uintptr_t location, char out[11]) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out[0] = ' ';
  out[1] = ' ';
  out[2] = '$';
  const auto value = static_cast<std::uint32_t>(location);
  for (int i = 0; i < 8; ++i) out[3 + i] = kHex[(value >> (28 - 4 * i)) & 0xF];
}

void OpenReportStream() {
  stream.out.Restart();
  stream.device_known = false;
}

void WriteReport(std::uint16_t number, std::uintptr_t location, std::uintptr_t frame) {
  WriteReportHead(number, location);
  WriteReportTrace(frame);
  EndReport();
}

void WriteReportHead(std::uint16_t number, std::uintptr_t location) {
  char line[64];
  char digits[8];
  int n = 0;
  unsigned value = number;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::size_t size = 0;
  for (const char c : std::string_view("Runtime error ")) line[size++] = c;
  while (n > 0) line[size++] = digits[--n];
  for (const char c : std::string_view(" at")) line[size++] = c;
  char location_text[11];
  FormatReturnLocation(location, location_text);
  std::memcpy(line + size, location_text + 1, 10);  // " $HHHHHHHH"
  size += 10;
  Put(line, size);
  PutLineEnd();
  PutLocationLine(location);
}

void WriteReportTrace(std::uintptr_t frame) {
  WalkTrace(frame);
}

void EndReport() {
  PutLineEnd();
}

void FlushReportStream() {
  Deliver();
}

}  // namespace failure
