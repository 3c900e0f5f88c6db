#include "platform/posix/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstring>

#include "console/cp866.h"
#include "platform/posix/cold_data.h"

namespace platform::posix {
namespace {

// The names compared here are ASCII; compared by the program itself, so that the common
// start (a UTF-8 locale named in the environment) binds and maps no C library code for it.
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && LowerAscii(*a) == LowerAscii(*b); ++a, ++b) {
  }
  return LowerAscii(*a) == LowerAscii(*b);
}

bool SameCase(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

bool NamesUtf8OrAscii(const char* codeset) {
  return codeset == nullptr || *codeset == '\0' || SameIgnoringCase(codeset, "UTF-8") ||
         SameIgnoringCase(codeset, "utf8") || SameIgnoringCase(codeset, "ANSI_X3.4-1968") ||
         SameIgnoringCase(codeset, "ASCII") || SameIgnoringCase(codeset, "US-ASCII");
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

// The value of an environment variable, or null: looked up here rather than by getenv, so
// that a run whose output is no terminal reaches no getenv (the terminal checks use it).
const char* EnvironmentValue(const char* name) {
  if (environ == nullptr) return nullptr;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* e = *entry;
    const char* n = name;
    while (*n != '\0' && *e == *n) ++e, ++n;
    if (*n == '\0' && *e == '=') return e + 1;
  }
  return nullptr;
}

// The locale that governs the character set, as the environment names it.
const char* CharacterLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = EnvironmentValue(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// True when the name alone settles it: C, POSIX, or a name with a UTF-8 codeset. Saves
// loading the locale on every start in the common case.
bool NameMeansUtf8OrAscii(const char* name) {
  if (SameCase(name, "C") || SameCase(name, "POSIX")) return true;
  const char* dot = nullptr;
  for (const char* c = name; *c != '\0'; ++c)
    if (*c == '.') dot = c;
  if (dot == nullptr) return false;
  char codeset[16] = {};
  std::size_t n = 0;
  for (const char* c = dot + 1; *c != '\0' && *c != '@' && n + 1 < sizeof codeset; ++c)
    codeset[n++] = *c;
  return SameIgnoringCase(codeset, "UTF-8") || SameIgnoringCase(codeset, "utf8");
}

// The locale's own forms, filled only for a charset other than UTF-8 (one charset per
// process: the standard console's).
NEWTON_COLD_DATA LocaleCharset::Table converted_stream;
NEWTON_COLD_DATA LocaleCharset::Table converted_cell;
NEWTON_COLD_DATA std::uint8_t converted_input[256];

}  // namespace

void LocaleCharset::DetectFromLocale() {
  stream_ = vt::kUtf8StreamForms.form;
  cell_ = vt::kUtf8CellForms.form;
  input_ = nullptr;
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
  converted_stream = vt::kUtf8StreamForms;
  // A typed byte beyond ASCII is a letter of code page 866 where the charset writes that
  // letter as this one byte; in a multi-byte charset no such byte exists.
  std::memset(converted_input, 0, sizeof converted_input);
  for (int b = 0; b < 256; ++b) {
    Encoded converted{};
    if (!Convert(cd, console::kCp866Utf8[b].bytes, console::kCp866Utf8[b].size, converted)) {
      converted.bytes[0] = '?';
      converted.size = 1;
    }
    converted_cell.form[b] = converted;  // for control bytes: the glyph, if the charset has one
    if (b >= 128) {
      converted_stream.form[b] = converted;
      const auto typed = static_cast<std::uint8_t>(converted.bytes[0]);
      if (converted.size == 1 && typed >= 128 && converted_input[typed] == 0)
        converted_input[typed] = static_cast<std::uint8_t>(b);
    }
  }
  iconv_close(cd);
  stream_ = converted_stream.form;
  cell_ = converted_cell.form;
  input_ = converted_input;
}

}  // namespace platform::posix
