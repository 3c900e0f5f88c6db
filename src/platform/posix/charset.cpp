#include "platform/posix/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "console/cp866.h"

namespace console {
namespace {

bool NamesUtf8OrAscii(const char* codeset) {
  return codeset == nullptr || *codeset == '\0' || strcasecmp(codeset, "UTF-8") == 0 ||
         strcasecmp(codeset, "utf8") == 0 || strcasecmp(codeset, "ANSI_X3.4-1968") == 0 ||
         strcasecmp(codeset, "ASCII") == 0 || strcasecmp(codeset, "US-ASCII") == 0;
}

// Converts one character (given in UTF-8) to the target charset; false if it has none.
bool Convert(iconv_t cd, const char* utf8, std::size_t size, LocaleCharset::Encoded& out) {
  char in[8];
  std::memcpy(in, utf8, size);
  char* in_ptr = in;
  std::size_t in_left = size;
  char* out_ptr = out.bytes;
  std::size_t out_left = sizeof out.bytes;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0)
    return false;
  out.size = static_cast<std::uint8_t>(out_ptr - out.bytes);
  return true;
}

// The locale that governs the character set, as the environment names it.
const char* CharacterLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// True when the name alone settles it: C, POSIX, or a name with a UTF-8 codeset. Saves
// loading the locale on every start in the common case.
bool NameMeansUtf8OrAscii(const char* name) {
  if (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return true;
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) return false;
  char codeset[16] = {};
  std::size_t n = 0;
  for (const char* c = dot + 1; *c != '\0' && *c != '@' && n + 1 < sizeof codeset; ++c) codeset[n++] = *c;
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

}  // namespace

LocaleCharset::LocaleCharset() { BuildUtf8(); }

void LocaleCharset::BuildUtf8() {
  single_byte_ = false;
  std::memset(input_, 0, sizeof input_);
  for (int b = 0; b < 256; ++b) {
    cell_[b].size = static_cast<std::uint8_t>(EncodeUtf8(kCp866ToUnicode[b], cell_[b].bytes));
    if (b < 128) {
      stream_[b].bytes[0] = static_cast<char>(b);
      stream_[b].size = 1;
    } else {
      stream_[b] = cell_[b];
    }
  }
}

void LocaleCharset::DetectFromLocale() {
  BuildUtf8();
  if (NameMeansUtf8OrAscii(CharacterLocaleName())) return;
  const char* saved = setlocale(LC_CTYPE, nullptr);
  char saved_name[256] = "C";
  if (saved != nullptr) std::strncpy(saved_name, saved, sizeof saved_name - 1);
  if (setlocale(LC_CTYPE, "") == nullptr) return;
  const char* codeset = nl_langinfo(CODESET);
  char target[64] = {};
  if (codeset != nullptr) std::strncpy(target, codeset, sizeof target - 1);
  setlocale(LC_CTYPE, saved_name);
  if (NamesUtf8OrAscii(target)) return;

  iconv_t cd = iconv_open(target, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  // A typed byte beyond ASCII is a letter of code page 866 where the charset writes that
  // letter as this one byte; in a multi-byte charset no such byte exists.
  single_byte_ = true;
  for (int b = 0; b < 256; ++b) {
    char utf8[4];
    const std::size_t size = EncodeUtf8(kCp866ToUnicode[b], utf8);
    Encoded converted{};
    if (!Convert(cd, utf8, size, converted)) {
      converted.bytes[0] = '?';
      converted.size = 1;
    }
    cell_[b] = converted;  // for control bytes: the glyph, where the charset has one
    if (b >= 128) {
      stream_[b] = converted;
      const auto typed = static_cast<std::uint8_t>(converted.bytes[0]);
      if (converted.size == 1 && typed >= 128 && input_[typed] == 0)
        input_[typed] = static_cast<std::uint8_t>(b);
    }
  }
  iconv_close(cd);
}

}  // namespace console
