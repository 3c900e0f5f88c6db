// Code page 866 bytes in the character set of the user's locale, both ways.
//
// UTF-8 when the locale is UTF-8 or C/POSIX; otherwise the locale's own charset, through
// iconv once at start-up into tables, so that nothing is converted character by character
// while the program runs. Typed bytes of a single-byte charset (KOI8-R, CP1251,
// ISO-8859-5, ...) become the code page 866 bytes of the same characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/vt/cp866_forms.h"

namespace platform::posix {

class LocaleCharset {
 public:
  using Encoded = vt::EncodedForm;
  using Table = vt::FormTable;

  // UTF-8 until DetectFromLocale() is called (the UTF-8 tables of platform/vt).
  constexpr LocaleCharset() = default;
  // Uses the charset of the locale named by the environment (LC_ALL, LC_CTYPE, LANG).
  void DetectFromLocale();

  // The form of byte b in a plain byte stream: control bytes (below 32) stay as they are.
  const Encoded& StreamForm(std::uint8_t b) const { return stream_[b]; }
  const Encoded* StreamForms() const { return stream_; }
  // The form of byte b in a screen cell: control bytes are shown as the console font's
  // glyphs, so no typed byte reaches a terminal as a control sequence.
  const Encoded& CellForm(std::uint8_t b) const { return cell_[b]; }
  const Encoded* CellForms() const { return cell_; }
  // For a locale charset other than UTF-8: the code page 866 byte of each byte typed in it,
  // 0 where code page 866 lacks the character (and for ASCII, which is the same in both).
  // Null when typed text is UTF-8.
  const std::uint8_t* SingleByteInput() const { return input_; }

 private:
  const Encoded* stream_ = vt::kUtf8StreamForms.form;
  const Encoded* cell_ = vt::kUtf8CellForms.form;
  const std::uint8_t* input_ = nullptr;
};

}  // namespace platform::posix
