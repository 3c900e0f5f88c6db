// Runs the whole dialogue inside the calling process, on an in-memory console: scripted
// keys in, a cell grid (80x25 unless asked otherwise) out. For tests, benchmarks and
// fuzzers that need many runs without starting a process for each.
//
// The run ends where the program would end the process: the exit steps hand the exit
// code to a process end that jumps back here. Faults (floating-point traps) are caught
// only when asked for; the signal handlers the caller had when the dialogue was made,
// and the default floating-point environment, are restored after every run. Not
// reentrant: one run at a time per process.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/posix/output_capture.h"
#include "support/memory_device.h"
#include "support/scripted_key_input.h"

namespace testing_support {

struct InProcessOptions {
  // Install the program's fault handler for SIGFPE (floating-point traps). SIGSEGV, SIGBUS
  // and SIGILL keep the caller's handlers, so a real crash still shows as one, and every
  // handler is the caller's again after the run. Without it, the exit steps leave those
  // four signals at their defaults, as they do in the program.
  bool catch_faults = true;
  // With catch_faults: the fault handler is installed once, at construction, and stays
  // for the object's lifetime (the program's own removal in its exit steps leaves it);
  // SIGSEGV, SIGBUS and SIGILL are the caller's again right away. For fuzzers: a dozen
  // signal system calls less per run. The caller's handlers are back at destruction.
  bool keep_fault_handler = false;
  // Send what the program writes to standard output (the run-time error report) into a
  // pipe that is read back into report(); otherwise standard output is left alone.
  bool capture_report = true;
  // With capture_report: standard output stays on the pipe from construction to
  // destruction instead of being switched there and back around every run. For callers
  // that write nothing to standard output themselves (fuzzers), two system calls less
  // per run.
  bool capture_for_lifetime = false;
  // With capture_report: standard output goes to a buffer in memory instead of a pipe
  // (no system call to write the report or to read it back; not a character device).
  // For fuzzers; the pipe is the way a real process writes.
  bool report_in_memory = false;
  // The in-memory window. Fuzzers take a small one: clearing and scrolling cost less, and
  // typed lines wrap and scroll sooner.
  int columns = 80;
  int rows = 25;
};

class InProcessDialogue {
 public:
  explicit InProcessDialogue(InProcessOptions options = {});
  ~InProcessDialogue();
  InProcessDialogue(const InProcessDialogue&) = delete;
  InProcessDialogue& operator=(const InProcessDialogue&) = delete;

  // Runs the dialogue once from the start over `keys` (from where they stand now) and
  // returns the exit code. When the keys run out, the input has ended.
  int Run(console::ScriptedKeyInput& keys);

  console::MemoryDevice& device() { return device_; }
  // What the last run wrote to standard output, when captured.
  const std::string& report() const { return report_; }

 private:
  void StartMemoryCapture();
  void TakeReport();
  bool InstallsFaultHandlerPerRun() const {
    return options_.catch_faults && !options_.keep_fault_handler;
  }
  bool CapturesInMemory() const { return options_.capture_report && options_.report_in_memory; }
  bool UsesPipe() const { return options_.capture_report && !options_.report_in_memory; }
  bool SwitchesOutputPerRun() const { return UsesPipe() && !options_.capture_for_lifetime; }

  InProcessOptions options_;
  console::MemoryDevice device_;
  std::string report_;
  // More than the longest report: its head, 257 trace lines and the empty line.
  std::array<char, 8192> report_memory_{};
  platform::posix::OutputCapture report_capture_;
  int report_pipe_[2] = {-1, -1};
  int saved_stdout_ = -1;
};

}  // namespace testing_support
