// The terminal's key decoder followed by the line editor, on any byte sequence.
//
// Input: a settings byte (bit 0: the terminal has the keyboard enhancement; bit 1: typed
// bytes are in a single-byte locale charset, not UTF-8), then chunks: a length byte n, a byte of
// milliseconds that pass before the chunk arrives, and n bytes of what the terminal sent.
// Lines are edited until the input ends. Checked throughout: the line buffer's counters
// stay within the typed line (edit position <= length <= 254 while a key is awaited);
// every delivered line ends CR LF, holds at most 256 bytes and starts reading at 0; the
// cursor stays inside the window.
#include <cstddef>
#include <cstdint>

#include "console/input/key_input.h"
#include "console/input/key_reader.h"
#include "console/input/line_buffer.h"
#include "console/input/line_editor.h"
#include "console/screen/cell_screen.h"
#include "fuzz_check.h"
#include "platform/vt/key_decoder.h"
#include "support/memory_device.h"

namespace {

using console::LineBuffer;

// Key events decoded from the chunks, in their time; the line buffer is checked whenever
// the editor asks for a key.
class ChunkedTerminal final : public console::KeyInput {
 public:
  // `decoder` starts as a new one (the caller resets it).
  ChunkedTerminal(const std::uint8_t* data, std::size_t size, bool enhanced,
                  const std::uint8_t* single_byte_input, const LineBuffer& line,
                  platform::vt::KeyDecoder& decoder)
      : data_(data), size_(size), decoder_(decoder), line_(line) {
    decoder_.SetEnhancedKeyboard(enhanced);
    decoder_.SetSingleByteInput(single_byte_input);
  }

  bool TakeEvent(console::KeyEvent& event) override {
    FUZZ_CHECK(line_.position <= line_.length && line_.length <= LineBuffer::kMaxTyped,
               "edit position %zu, length %zu while a key is awaited", line_.position,
               line_.length);
    return decoder_.TakeEvent(event);
  }

  bool WaitForEvents() override {
    while (!decoder_.HasEvents()) {
      if (next_ + 2 <= size_) {
        std::size_t n = data_[next_];
        now_ms_ += data_[next_ + 1];
        next_ += 2;
        if (n > size_ - next_) n = size_ - next_;
        // Time that has passed before the bytes arrive settles what waited.
        std::uint64_t deadline = 0;
        if (decoder_.Deadline(deadline) && deadline <= now_ms_) decoder_.Tick(now_ms_);
        decoder_.Feed(data_ + next_, n, now_ms_);
        next_ += n;
        continue;
      }
      std::uint64_t deadline = 0;
      if (!decoder_.Deadline(deadline)) return false;  // the input has ended
      FUZZ_CHECK(++ticks_at_end_ < 1000, "the decoder never settles");
      now_ms_ = deadline > now_ms_ ? deadline : now_ms_;
      decoder_.Tick(now_ms_);
    }
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::uint64_t now_ms_ = 1000;
  int ticks_at_end_ = 0;
  platform::vt::KeyDecoder& decoder_;
  const LineBuffer& line_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer is given the same limit: a longer input reaches nothing new, only later.
  if (size < 1 || size > NEWTON_FUZZ_MAX_LEN) return 0;
  const bool enhanced = data[0] & 1;
  // A stand-in single-byte charset: some bytes beyond ASCII are letters, the others have
  // no code page 866 character.
  static const auto* const kSingleByteInput = [] {
    static std::uint8_t table[256] = {};
    for (int b = 0x80; b < 256; ++b) table[b] = b % 3 == 0 ? 0 : static_cast<std::uint8_t>(b);
    return table;
  }();
  const std::uint8_t* single_byte_input = (data[0] & 2) ? kSingleByteInput : nullptr;

  // One device for every run: nothing here reads its cells, and the cursor starts over.
  static console::MemoryDevice device(30, 6);
  device.SetCursor({1, 1});
  console::CellScreen screen(device);
  // A decoder made anew for every run filled its 256-event queue key by key under the
  // sanitizers; a copy of a new one is a single block copy.
  static const platform::vt::KeyDecoder kNewDecoder{};
  static platform::vt::KeyDecoder decoder;
  decoder = kNewDecoder;
  LineBuffer line;
  ChunkedTerminal terminal(data + 1, size - 1, enhanced, single_byte_input, line, decoder);
  console::KeyReader keys(terminal);

  for (int lines = 0;; ++lines) {
    const console::LineResult result = console::EditLine(line, keys, screen);
    const console::CellPosition cursor = device.cursor();
    FUZZ_CHECK(cursor.column >= 1 && cursor.column <= 30 && cursor.row >= 1 && cursor.row <= 6,
               "cursor at column %d, row %d", cursor.column, cursor.row);
    if (result == console::LineResult::kEndOfInput) {
      FUZZ_CHECK(line.length == 0 && line.position == 0, "ended input left length %zu",
                 line.length);
      break;
    }
    FUZZ_CHECK(line.length >= 2 && line.length <= LineBuffer::kCapacity, "line of %zu bytes",
               line.length);
    FUZZ_CHECK(line.bytes[line.length - 2] == 13 && line.bytes[line.length - 1] == 10,
               "line of %zu bytes does not end CR LF", line.length);
    FUZZ_CHECK(line.position == 0, "delivered line starts reading at %zu", line.position);
  }
  return 0;
}
