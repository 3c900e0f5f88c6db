// The addresses of a run-time error report, and the routines addr2line names for them.
#pragma once

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell.h"

namespace testing_support {

// Every $HHHHHHHH of the report, line 1's included, as the 8 hexadecimal digits.
inline std::vector<std::string> ReportAddresses(const std::string& output) {
  std::vector<std::string> addresses;
  const std::regex address("\\$([0-9A-F]{8})");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), address);
       it != std::sregex_iterator(); ++it)
    addresses.push_back((*it)[1].str());
  return addresses;
}

// The routine name addr2line gives in `binary` for each of the report's addresses.
inline std::vector<std::string> ResolvedRoutines(const std::string& output,
                                                 const std::string& binary = NEWTON_CALC_BINARY) {
  std::string command = NEWTON_ADDR2LINE " -f -e '" + binary + "'";
  for (const auto& a : ReportAddresses(output)) command += " 0x" + a;
  std::istringstream lines(Shell(command + " 2>&1"));
  std::vector<std::string> names;
  std::string name, place;
  while (std::getline(lines, name) && std::getline(lines, place)) names.push_back(name);
  return names;
}

}  // namespace testing_support
