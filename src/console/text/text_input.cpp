#include "console/console_layer.h"
#include "console/control_bytes.h"
#include "console/text/number_parse.h"
#include "console/text/text_io.h"
#include "failure/console_result.h"

namespace console {
namespace {

constexpr std::size_t kMaxToken = 255;

struct Token {
  char bytes[kMaxToken];
  std::size_t size = 0;
  std::string_view View() const { return {bytes, size}; }
};

// Asks line input for the next line. At the end of input the line stays empty and a
// number can no longer be read.
bool Refill() {
  if (EditLine() == LineResult::kLine) return true;
  PendingConsoleResult = kErrorEndOfInput;
  return false;
}

// Takes the byte at the read position (into the token, if one is collected). Taking the
// last byte of the line asks for the next line at once.
void NextByte(Token* token) {
  LineBuffer& line = ConsoleInputLine();
  const std::uint8_t b = line.bytes[line.position++];
  if (token != nullptr && token->size < kMaxToken)
    token->bytes[token->size++] = static_cast<char>(b);
  if (line.UsedUp()) Refill();
}

bool AtBlank() {
  const LineBuffer& line = ConsoleInputLine();
  return line.bytes[line.position] <= kSpace;
}

// Skips blanks, tabs, line ends and other control bytes, across lines.
void SkipBlanks() {
  while (PendingConsoleResult == 0 && !ConsoleInputLine().UsedUp() && AtBlank()) NextByte(nullptr);
}

void ReadToken(Token& token) {
  while (PendingConsoleResult == 0 && !ConsoleInputLine().UsedUp() && !AtBlank() &&
         token.size < kMaxToken)
    NextByte(&token);
}

// Finds and collects the next token; false when none can be read.
bool ReadNumberToken(Token& token) {
  if (PendingConsoleResult != 0) return false;
  if (ConsoleInputLine().UsedUp() && !Refill()) return false;
  SkipBlanks();
  ReadToken(token);
  return PendingConsoleResult == 0;
}

// Reads one token and converts it; a malformed one leaves 106 and gives zero. Never inlined,
// so that a fault in the conversion names it in the report on every compiler alike.
template <typename Parse>
[[gnu::noinline]] auto ReadNumber(Parse parse) -> decltype(parse(std::string_view()).value) {
  Token token;
  if (!ReadNumberToken(token)) return 0;
  const auto parsed = parse(token.View());
  if (parsed.error_position != 0) {
    PendingConsoleResult = kErrorMalformedNumber;
    return 0;
  }
  return parsed.value;
}

}  // namespace

std::int32_t ReadInteger() {
  return ReadNumber(ParseInteger);
}

Extended ReadReal() {
  return ReadNumber(ParseReal);
}

void EndReadLine() {
  if (PendingConsoleResult != 0) return;
  LineBuffer& line = ConsoleInputLine();
  if (line.UsedUp()) {
    if (EditLine() == LineResult::kEndOfInput) {
      // The closing wait: the end of input counts as its Enter, echo included.
      WriteLineEnd();
      return;
    }
  }
  while (!line.UsedUp()) {
    const std::uint8_t b = line.bytes[line.position++];
    if (b == kLineFeed) break;
    if (b == kCarriageReturn) {
      if (!line.UsedUp() && line.bytes[line.position] == kLineFeed) ++line.position;
      break;
    }
  }
}

}  // namespace console
