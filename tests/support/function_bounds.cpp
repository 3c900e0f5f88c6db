/*
 * Finds the address ranges of named functions by reading the symbol table in the running
 * executable's own ELF file. FindFunctions prepares one slot per requested name, and LookUp fills
 * the slots from what ReadAt fetches. A failed open or read ends the search quietly, leaving
 * unfilled slots as they were initialised.
 */
#include "support/function_bounds.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace testing_support {
namespace {

// Reads `size` bytes at `offset`; false when the file is shorter.
bool ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size) {
  auto* bytes = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = pread(fd, bytes, size, static_cast<off_t>(offset));
    // pread may return fewer bytes than asked, hence the loop; 0 means end of file, and an error
    // also gives up.
    if (n <= 0) return false;
    bytes += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void LookUp(int fd, const std::vector<std::string>& symbols, std::vector<FunctionBounds>& found) {
  Elf64_Ehdr header;
  if (!ReadAt(fd, 0, &header, sizeof header)) return;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(fd, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return;
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size()) continue;
    const Elf64_Shdr& names_section = sections[table.sh_link];
    std::vector<Elf64_Sym> entries(table.sh_size / sizeof(Elf64_Sym));
    std::string names(names_section.sh_size, '\0');
    if (!ReadAt(fd, table.sh_offset, entries.data(), entries.size() * sizeof(Elf64_Sym)) ||
        !ReadAt(fd, names_section.sh_offset, names.data(), names.size()))
      return;
    for (const Elf64_Sym& entry : entries) {
      if (ELF64_ST_TYPE(entry.st_info) != STT_FUNC || entry.st_name >= names.size()) continue;
      const char* name = names.c_str() + entry.st_name;
      // An empty range marks a slot as still open, so the first symbol with a nonzero size wins
      // over later namesakes. The end is exclusive: value 0x1000 with size 0x20 gives 0x1000 to
      // 0x1020.
      for (std::size_t i = 0; i < symbols.size(); ++i)
        if (found[i].begin == found[i].end && symbols[i] == name)
          found[i] = {entry.st_value, entry.st_value + entry.st_size};
    }
  }
}

}  // namespace

std::vector<FunctionBounds> FindFunctions(const std::vector<std::string>& symbols) {
  std::vector<FunctionBounds> found(symbols.size());
  const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return found;
  LookUp(fd, symbols, found);
  close(fd);
  return found;
}

}  // namespace testing_support
