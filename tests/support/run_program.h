// Runs the built newton-calc with bytes on standard input and collects what it writes.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  std::string output;  // everything written to standard output
  std::string error;   // everything written to standard error
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, if any
};

// Runs the program with `input` piped to standard input, in the C locale unless `env`
// gives other variables (each "NAME=value").
ProgramRun RunProgram(const std::string& input, const std::vector<std::string>& env = {});

std::string ProgramPath();

// Splits at CR LF; a trailing piece without CR LF is kept as the last element.
inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace testing_support
