#include "support/function_bounds.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

FunctionBounds FindFunction(const std::string& symbol) {
  std::ifstream file("/proc/self/exe", std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  if (image.size() < sizeof(Elf64_Ehdr)) return {};
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  const auto section = [&](std::size_t index) {
    Elf64_Shdr s;
    std::memcpy(&s, image.data() + header.e_shoff + index * sizeof s, sizeof s);
    return s;
  };
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_SYMTAB) continue;
    const Elf64_Shdr names = section(table.sh_link);
    for (std::size_t offset = 0; offset + sizeof(Elf64_Sym) <= table.sh_size;
         offset += sizeof(Elf64_Sym)) {
      Elf64_Sym entry;
      std::memcpy(&entry, image.data() + table.sh_offset + offset, sizeof entry);
      if (ELF64_ST_TYPE(entry.st_info) != STT_FUNC) continue;
      if (symbol == image.data() + names.sh_offset + entry.st_name)
        return {entry.st_value, entry.st_value + entry.st_size};
    }
  }
  return {};
}

}  // namespace testing_support
