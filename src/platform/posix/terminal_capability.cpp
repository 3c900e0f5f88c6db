/*
 * Decides whether the terminal named by TERM can position its cursor, by reading its compiled
 * description straight from the file. Find walks the directories in order of precedence, Lookup
 * builds the path and loads the file, and Parse looks at a single string offset. The answer leans
 * towards yes: apart from "dumb", only a description that was found and lacks the capability gives
 * false.
 */
#include "platform/posix/terminal_capability.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform::posix {
namespace {

// Compiled terminal descriptions: a header of six little-endian 16-bit numbers (magic,
// sizes of the names, booleans, numbers and string offsets, string table), then those
// sections; numbers are 16 or 32 bits wide by the magic.
constexpr int kMagicShortNumbers = 0432, kMagicLongNumbers = 01036;
constexpr int kCursorAddress = 10;  // index of the cursor-address string capability

// kMissing also covers a file that is malformed or too short, so Find goes on to the next
// directory.
enum class Description { kMissing, kHasCursorAddressing, kLacksCursorAddressing };

int Short(const std::uint8_t* at) {
  // The cast brings back the sign: bytes FF FF make 65535, which becomes -1, the mark of an absent
  // entry.
  return static_cast<std::int16_t>(at[0] | (at[1] << 8));
}

Description Parse(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return Description::kMissing;
  const int magic = Short(data), names = Short(data + 2), booleans = Short(data + 4),
            numbers = Short(data + 6), strings = Short(data + 8);
  if ((magic != kMagicShortNumbers && magic != kMagicLongNumbers) || names < 0 || booleans < 0 ||
      numbers < 0 || strings < 0)
    return Description::kMissing;
  // With names 19, booleans 38 and 15 short numbers: 12 + 19 + 38 = 69, padded to 70, plus 30
  // gives 100, where the string offsets start. Entry 10 is then at byte 120, and the file must
  // hold at least 122 bytes.
  std::size_t at = 12 + static_cast<std::size_t>(names) + static_cast<std::size_t>(booleans);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(numbers) * (magic == kMagicLongNumbers ? 4 : 2);
  // A table of 10 entries or fewer ends before index 10, so the capability is absent, not
  // unreadable.
  if (strings <= kCursorAddress) return Description::kLacksCursorAddressing;
  at += 2 * kCursorAddress;
  if (at + 2 > size) return Description::kMissing;
  // Any offset from 0 up points into the string table; negative ones mark an absent or cancelled
  // string.
  return Short(data + at) >= 0 ? Description::kHasCursorAddressing
                               : Description::kLacksCursorAddressing;
}

// The description of `term` in the directory `dir` (dir/x/term or dir/78/term).
Description Lookup(const char* dir, std::size_t dir_length, const char* term) {
  char path[512];
  std::uint8_t data[4096];
  for (const bool hex : {false, true}) {
    const int n =
        hex ? std::snprintf(path, sizeof path, "%.*s/%02x/%s", static_cast<int>(dir_length), dir,
                            static_cast<unsigned char>(term[0]), term)
            : std::snprintf(path, sizeof path, "%.*s/%c/%s", static_cast<int>(dir_length), dir,
                            term[0], term);
    // snprintf returns the length it needed, so a result of 512 or more means the path was cut and
    // would name another file.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) continue;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const ssize_t size = read(fd, data, sizeof data);
    close(fd);
    // An empty or failed read moves on to the hexadecimal form. Once bytes were read, Parse's
    // verdict is final for this directory.
    if (size > 0) return Parse(data, static_cast<std::size_t>(size));
  }
  return Description::kMissing;
}

Description Find(const char* term) {
  const char* variable = std::getenv("TERMINFO");
  if (variable != nullptr && *variable != '\0') {
    const Description d = Lookup(variable, std::strlen(variable), term);
    if (d != Description::kMissing) return d;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    char dir[256];
    const int n = std::snprintf(dir, sizeof dir, "%s/.terminfo", home);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof dir) {
      const Description d = Lookup(dir, static_cast<std::size_t>(n), term);
      if (d != Description::kMissing) return d;
    }
  }
  // TERMINFO_DIRS: a colon-separated list, in which an empty entry stands for the system's.
  constexpr const char* kSystemDirs = "/etc/terminfo:/lib/terminfo:/usr/share/terminfo";
  const char* dirs = std::getenv("TERMINFO_DIRS");
  // An unset variable becomes an empty list, which the inner loop passes over. The system
  // directories come last in every case.
  for (const char* list : {dirs != nullptr ? dirs : "", kSystemDirs}) {
    for (const char* entry = list; *entry != '\0';) {
      const char* end = std::strchr(entry, ':');
      const std::size_t length =
          end != nullptr ? static_cast<std::size_t>(end - entry) : std::strlen(entry);
      // An empty entry is skipped here, since the system directories are searched after the list
      // anyway.
      if (length > 0) {
        const Description d = Lookup(entry, length, term);
        if (d != Description::kMissing) return d;
      }
      // Steps over the colon if there is one; after the last entry it lands on the terminating
      // zero and ends the loop. "a::b" gives lengths 1, 0 and 1.
      entry += length + (end != nullptr ? 1 : 0);
    }
  }
  return Description::kMissing;
}

}  // namespace

bool TerminalTakesCursorControl() {
  const char* term = std::getenv("TERM");
  // Past this test the name has at least one character, which Lookup needs for term[0].
  if (term == nullptr || *term == '\0') return true;
  if (std::strcmp(term, "dumb") == 0) return false;
  if (std::strchr(term, '/') != nullptr || term[0] == '.') return true;  // no path games
  return Find(term) != Description::kLacksCursorAddressing;
}

}  // namespace platform::posix
