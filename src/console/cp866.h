// Code page 866: the DOS Cyrillic character set in which every text of the program is held.
//
// kCp866ToUnicode gives, for each byte, the character the console shows for it: the
// console font's glyphs for the control bytes (☺ ☻ ♥ … ▼, ⌂), ASCII, Cyrillic, box
// drawing; kCp866Utf8 gives that character's UTF-8 form. Cp866() turns a UTF-8 literal
// into its code page 866 bytes at compile time, so the program's texts can be written
// legibly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr std::array<char32_t, 256> kCp866ToUnicode = [] {
  std::array<char32_t, 256> table{};
  constexpr char32_t kControlGlyphs[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
      0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t kBoxDrawing[48] = {
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
  constexpr char32_t kTail[16] = {
      0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  //
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  for (int b = 0; b < 32; ++b) table[b] = kControlGlyphs[b];
  for (int b = 32; b < 127; ++b) table[b] = static_cast<char32_t>(b);
  table[127] = 0x2302;
  for (int b = 0x80; b < 0xB0; ++b) table[b] = 0x0410 + (b - 0x80);  // А..Я а..п
  for (int b = 0xB0; b < 0xE0; ++b) table[b] = kBoxDrawing[b - 0xB0];
  for (int b = 0xE0; b < 0xF0; ++b) table[b] = 0x0440 + (b - 0xE0);  // р..я
  for (int b = 0xF0; b < 0x100; ++b) table[b] = kTail[b - 0xF0];
  return table;
}();

// The code page 866 byte shown as `c`, or -1 when the code page has none. Bytes below 32
// and 127 are found by their own code, not by their glyphs.
constexpr int Cp866FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int b = 0x80; b < 0x100; ++b)
    if (kCp866ToUnicode[b] == c) return b;
  return -1;
}

// Decodes one UTF-8 sequence at text[i], advancing i; invalid bytes decode as U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return c;
}

// Appends the UTF-8 form of `c` to out; returns the number of bytes (1..4).
constexpr std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The UTF-8 form of a character: 1 to 4 bytes.
struct Utf8Form {
  char bytes[4];
  std::uint8_t size;
};

// The UTF-8 form of each byte's character (the glyph, for the control bytes), made by the
// compiler so that writing UTF-8 is one look-up a byte.
inline constexpr std::array<Utf8Form, 256> kCp866Utf8 = [] {
  std::array<Utf8Form, 256> table{};
  for (int b = 0; b < 256; ++b)
    table[b].size = static_cast<std::uint8_t>(EncodeUtf8(kCp866ToUnicode[b], table[b].bytes));
  return table;
}();

// A text of code page 866 bytes made from a UTF-8 literal at compile time.
template <std::size_t N>
struct Cp866Text {
  std::uint8_t bytes[N] = {};
  std::size_t size = 0;
  std::string_view View() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

// Not constexpr: reaching it in the compile-time conversion below stops the build.
void CharacterOutsideCodePage866();

template <std::size_t N>
consteval Cp866Text<N> Cp866(const char (&utf8)[N]) {
  Cp866Text<N> text;
  std::string_view source(utf8, N - 1);
  for (std::size_t i = 0; i < source.size();) {
    int b = Cp866FromUnicode(DecodeUtf8(source, i));
    if (b < 0) CharacterOutsideCodePage866();
    text.bytes[text.size++] = static_cast<std::uint8_t>(b);
  }
  return text;
}

}  // namespace console
