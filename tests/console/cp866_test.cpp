// Code page 866 characters in UTF-8.
#include "console/cp866.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

std::string FormOf(int b) {
  const console::Utf8Form& form = console::kCp866Utf8[b];
  return std::string(form.bytes, form.size);
}

// One byte of each range of the code page: forms of one, two and three bytes.
TEST(Cp866Utf8, FormsOfEachRange) {
  const struct {
    int byte;
    const char* utf8;
  } rows[] = {
      {0x00, " "}, {0x01, "☺"}, {0x1F, "▼"}, {0x41, "A"},      {0x7F, "⌂"},
      {0x80, "А"}, {0xAF, "п"}, {0xB0, "░"}, {0xDF, "▀"},      {0xE0, "р"},
      {0xEF, "я"}, {0xF0, "Ё"}, {0xFC, "№"}, {0xFF, "\u00A0"},
  };
  for (const auto& row : rows) EXPECT_EQ(FormOf(row.byte), row.utf8) << row.byte;
}

// Every byte that stands for itself (not a control byte's glyph) reads back as that byte.
TEST(Cp866Utf8, EveryFormReadsBackAsItsByte) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    const std::string form = FormOf(b);
    std::size_t i = 0;
    EXPECT_EQ(console::Cp866FromUnicode(console::DecodeUtf8(form, i)), b) << b;
    EXPECT_EQ(i, form.size()) << b;
  }
}

}  // namespace
