// RunProgram for the Windows build: newton-calc.exe with its standard handles on pipes,
// started with CreateProcess. A thread feeds standard input while this one collects
// standard output and standard error, so neither side can fill a pipe and stall.
#include "support/run_program.h"

#include "support/run_windows_program.h"

#include <windows.h>

#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
};

Pipe MakePipe(bool child_reads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Pipe p;
  if (!CreatePipe(&p.read, &p.write, &inherit, 1 << 16)) throw std::runtime_error("pipe failed");
  // Only the child's end is inherited.
  SetHandleInformation(child_reads ? p.write : p.read, HANDLE_FLAG_INHERIT, 0);
  return p;
}

void Drain(HANDLE from, std::string* into) {
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) into->append(buffer, n);
}

}  // namespace

std::string ProgramPath() {
  return NEWTON_CALC_PATH;
}

ProgramRun RunWindowsProgram(const std::string& command_line, const std::string& input) {
  Pipe in = MakePipe(true), out = MakePipe(false), err = MakePipe(false);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  std::string command = command_line;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    throw std::runtime_error("CreateProcess failed");
  CloseHandle(in.read);
  CloseHandle(out.write);
  CloseHandle(err.write);

  std::thread feeder([&] {
    DWORD n = 0;
    if (!input.empty())
      WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &n, nullptr);
    CloseHandle(in.write);  // the end of input
  });
  ProgramRun run;
  std::thread error_reader([&] { Drain(err.read, &run.error); });
  Drain(out.read, &run.output);
  error_reader.join();
  feeder.join();
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
    TerminateProcess(process.hProcess, 255);  // a hang: the test fails on the result
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  run.exit_code = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(out.read);
  CloseHandle(err.read);
  return run;
}

// `env` is for locale variables, which the Windows program does not read.
ProgramRun RunProgram(const std::string& input, const std::vector<std::string>&) {
  return RunWindowsProgram("\"" + ProgramPath() + "\"", input);
}

}  // namespace testing_support
