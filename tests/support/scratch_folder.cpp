/*
 * Makes a uniquely named folder and deletes it again; a failed creation leaves path_ empty, and
 * the destructor then does nothing.
 */
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testing_support {

ScratchFolder::ScratchFolder(const std::string& purpose) : owner_(getpid()) {
  std::string pattern = ::testing::TempDir() + "newton_" + purpose + "_XXXXXX";
  // mkdtemp replaces the XXXXXX inside pattern itself.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty() || getpid() != owner_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
