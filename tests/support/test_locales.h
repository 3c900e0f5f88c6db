// The ru_RU locales in other charsets than UTF-8 that some runs of the program use, built
// once per build tree by the test_locales fixture.
#pragma once

#include <sys/stat.h>

#include <string>

namespace testing_support {

// The folder to give the program as LOCPATH when it holds ru_RU.<charset> (KOI8-R, CP1251
// or ISO-8859-5); empty when localedef could not build it here.
inline std::string TestLocaleFolder(const std::string& charset) {
  const std::string folder = NEWTON_TEST_LOCALES;
  struct stat info;
  return stat((folder + "/ru_RU." + charset + "/LC_CTYPE").c_str(), &info) == 0 ? folder : "";
}

}  // namespace testing_support
