// Code page 866 bytes as a terminal's charset writes them: one form per byte, in a plain
// byte stream and in a screen cell. The UTF-8 tables are made by the compiler, so neither
// start-up nor a UTF-8 terminal writes a byte of them.
#pragma once

#include <cstdint>

namespace platform::vt {

struct EncodedForm {
  char bytes[7];
  std::uint8_t size;
};
struct FormTable {
  EncodedForm form[256];
};

// In a stream, bytes below 128 (control bytes included) stay as they are; in a cell every
// byte is its character, control bytes the console font's glyphs, so that no stored byte
// acts as a control.
extern const FormTable kUtf8StreamForms;
extern const FormTable kUtf8CellForms;

}  // namespace platform::vt
