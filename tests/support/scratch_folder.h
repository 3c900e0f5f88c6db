// A folder of the test's own under the tests' temporary folder, removed with everything in
// it when the object goes: parallel test processes, and the suites of two checkouts run at
// once, never share one.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class ScratchFolder {
 public:
  // `purpose` starts the folder's name (newton_<purpose>_XXXXXX), so that one left behind
  // by a killed run says what made it.
  explicit ScratchFolder(const std::string& purpose);
  // Removed by the process that made it only: a child forked from that process, ending
  // through exit(), leaves it to its parent.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  pid_t owner_;
  std::string path_;
};

}  // namespace testing_support
