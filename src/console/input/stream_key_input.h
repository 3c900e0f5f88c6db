// Keys from a plain byte stream (a pipe or a file): every byte is a typed key.
//
// A line ends at LF, CR or CR LF, each one Enter; the other bytes are one-byte keys. The
// end of the stream, or a read that fails, ends the input.
//
// Byte order marks at the very start, as Windows tools write them: a UTF-8 mark is
// skipped; after a UTF-16 mark (either byte order) the stream is read as UTF-16, and
// each character becomes the bytes of its UTF-8 form, so that it types the same keys as
// the UTF-8 file would (a lone surrogate gives U+FFFD, an odd last byte nothing).
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/key_input.h"
#include "platform/process_services.h"

namespace console {

class StreamKeyInput final : public KeyInput {
 public:
  explicit StreamKeyInput(platform::StandardHandle handle) : handle_(handle) {}

  bool TakeEvent(KeyEvent& event) override;
  bool WaitForEvents() override;
  bool InputArrivedAlready() override;

 private:
  enum class Encoding : std::uint8_t { kUnknown, kBytes, kUtf16Little, kUtf16Big };

  // The first read, and more while its bytes may still begin a mark.
  bool ReadStart();
  // UTF-16: converts raw units to UTF-8 bytes, reading more when no unit is complete.
  bool FillFromUtf16();
  // Converts complete units from the raw part into [end_, ...) while the bytes written
  // stay behind the raw bytes still to be read; true when any unit was converted.
  bool ConvertUnits();

  platform::StandardHandle handle_;
  std::size_t begin_ = 0, end_ = 0;
  bool after_cr_ = false;  // an LF right after a CR belongs to the same Enter
  bool ended_ = false;
  Encoding encoding_ = Encoding::kUnknown;
  // UTF-16 only: the bytes not converted yet, in the same buffer behind the converted ones.
  std::size_t raw_begin_ = 0, raw_end_ = 0;
  // After the counters, so that a run touches only the start of the object. Two full
  // typed lines (254 bytes each) fit; small enough that the data after the device still
  // shares its page with the variables before it.
  std::uint8_t buffer_[512];
};

}  // namespace console
