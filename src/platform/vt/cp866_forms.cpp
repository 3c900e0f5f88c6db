/*
 * Fills both tables from kCp866Utf8; they can differ only below 128.
 */
#include "platform/vt/cp866_forms.h"

#include "console/cp866.h"

namespace platform::vt {
namespace {

constexpr FormTable Utf8Table(bool stream) {
  FormTable table{};
  for (int b = 0; b < 256; ++b) {
    EncodedForm& form = table.form[b];
    // Byte 10 stays one byte here; in the cell table it takes entry 10's UTF-8 bytes.
    if (stream && b < 128) {
      form.bytes[0] = static_cast<char>(b);
      form.size = 1;
    } else {
      const console::Utf8Form& utf8 = console::kCp866Utf8[b];
      for (std::uint8_t i = 0; i < utf8.size; ++i) form.bytes[i] = utf8.bytes[i];
      form.size = utf8.size;
    }
  }
  return table;
}

}  // namespace

// constinit rejects the build if the table would need start-up code.
constinit const FormTable kUtf8StreamForms = Utf8Table(true);
constinit const FormTable kUtf8CellForms = Utf8Table(false);

}  // namespace platform::vt
