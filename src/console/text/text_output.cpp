/*
 * Turns texts, Reals and line ends into bytes for the console's output buffer, which WriteLineEnd
 * and EndWrite then flush to the screen. While PendingConsoleResult is not 0, nothing is added or
 * flushed.
 */
#include "console/console_layer.h"
#include "console/control_bytes.h"
#include "console/text/real_format.h"
#include "console/text/text_io.h"
#include "failure/console_result.h"

namespace console {
namespace {

// Appends bytes to the output buffer; a full buffer is handed to the screen first.
void Append(const std::uint8_t* bytes, std::size_t count) {
  if (PendingConsoleResult == 0) ConsoleOutput().Append(bytes, count);
}

}  // namespace

void WriteText(std::string_view text) {
  Append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void WriteReal(Real value) {
  // Append would drop the characters anyway; returning here also spares the formatting.
  if (PendingConsoleResult != 0) return;
  char text[kRealTextWidth];
  FormatReal(value, text);
  Append(reinterpret_cast<const std::uint8_t*>(text), kRealTextWidth);
}

void WriteLineEnd() {
  static constexpr std::uint8_t kLineEnd[] = {kCarriageReturn, kLineFeed};
  if (PendingConsoleResult != 0) return;
  Append(kLineEnd, sizeof kLineEnd);
  FlushToScreen();
}

void EndWrite() {
  if (PendingConsoleResult != 0) return;
  FlushToScreen();
}

}  // namespace console
