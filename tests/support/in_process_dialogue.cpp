#include "support/in_process_dialogue.h"

#if defined(NEWTON_SOFT_EXTENDED)
#include "arith/soft/soft_fault.h"
#endif

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "arith/floating_point_settings.h"
#include "console/console_layer.h"
#include "console/screen/cell_screen.h"
#include "dialogue/dialogue.h"
#include "dialogue/variables.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"
#include "platform/main_routine.h"
#include "platform/posix/persistent_fault_handler.h"

#if defined(__SANITIZE_ADDRESS__)
#define NEWTON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEWTON_ASAN 1
#endif
#endif
#ifdef NEWTON_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace testing_support {
namespace {

constexpr int kHandledSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
constexpr int kSignalCount = sizeof kHandledSignals / sizeof kHandledSignals[0];

// Under the address sanitizer the run comes back with the compiler's own jump, which the
// sanitizer does not intercept: its interception checks the signal stack with a system
// call and clears the shadow of the whole stack, in every run. Run() clears only the
// frames the jump skipped. Neither jump saves or restores the signal mask.
#if defined(NEWTON_ASAN) && defined(__x86_64__)
using RunReturn = void* [5];
#define NEWTON_SET_RETURN(buffer) __builtin_setjmp(buffer)
#define NEWTON_JUMP_BACK(buffer) __builtin_longjmp(buffer, 1)
#else
using RunReturn = sigjmp_buf;
#define NEWTON_SET_RETURN(buffer) sigsetjmp(buffer, 0)
#define NEWTON_JUMP_BACK(buffer) siglongjmp(buffer, 1)
#endif

// The one run in progress: where the process end jumps back to, its exit code, the frame
// of Run() and the frame the jump left.
RunReturn* run_return = nullptr;
int run_exit_code = 0;
std::uintptr_t run_frame = 0;
std::uintptr_t run_jump_frame = 0;

#ifdef NEWTON_ASAN
// Whether the jump leaves from the stack of Run() (not from the fault handler's diversion
// stack).
bool JumpsFromRunStack() {
  constexpr std::uintptr_t kMaxDepth = 8 * 1024 * 1024;
  return run_jump_frame <= run_frame && run_frame - run_jump_frame <= kMaxDepth;
}
#endif

void EndRun(int exit_code) {
  run_exit_code = exit_code;
  run_jump_frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#ifdef NEWTON_ASAN
  // The diversion stack is cleared where it is left, as the intercepted jump would.
  if (!JumpsFromRunStack()) __asan_handle_no_return();
#endif
  NEWTON_JUMP_BACK(*run_return);
}

// The environment a C++ program starts with: all exceptions masked, 64-bit significand,
// round to nearest, no pending flags.
void RestoreDefaultFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
  const std::uint16_t control = 0x037F;
  const std::uint32_t mxcsr = 0x1F80;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
#endif
#if defined(NEWTON_SOFT_EXTENDED)
  arith::soft::SetFaultsTrap(false);
#endif
}

struct SavedSignals {
  struct sigaction actions[kSignalCount];
  stack_t alternate_stack;

  void Save() {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kHandledSignals[i], nullptr, &actions[i]);
    sigaltstack(nullptr, &alternate_stack);
  }
  // Gives back the caller's handler of every signal the fault handler does not own now.
  void RestoreExceptFloatingPoint() const {
    for (int i = 0; i < kSignalCount; ++i)
      if (kHandledSignals[i] != SIGFPE) sigaction(kHandledSignals[i], &actions[i], nullptr);
  }
  void RestoreAll() const {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kHandledSignals[i], &actions[i], nullptr);
    if (!(alternate_stack.ss_flags & SS_DISABLE)) sigaltstack(&alternate_stack, nullptr);
  }
};
SavedSignals saved_signals;

#ifdef NEWTON_ASAN
// The jump skipped the epilogues of the dialogue's frames, which clear their redzones:
// clear them here, from the frame the jump left up to this one; after a jump from the
// diversion stack, where the run's frames ended is not known, and a generous depth is.
__attribute__((noinline)) void ClearSkippedFrames() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // Below the jump's frame lie its own locals and what it called.
  constexpr std::uintptr_t kSlack = 4096;
  constexpr std::uintptr_t kDepthUnknown = 256 * 1024;
  const std::uintptr_t low = JumpsFromRunStack() ? run_jump_frame - kSlack : here - kDepthUnknown;
  __asan_unpoison_memory_region(reinterpret_cast<void*>(low), here - low);
}
#endif

}  // namespace

InProcessDialogue::InProcessDialogue(InProcessOptions options)
    : options_(options), device_(options.columns, options.rows) {
  if (UsesPipe()) {
    if (pipe(report_pipe_) != 0) throw std::runtime_error("pipe failed");
    fcntl(report_pipe_[0], F_SETFL, O_NONBLOCK);
    fcntl(report_pipe_[0], F_SETFD, FD_CLOEXEC);
    fcntl(report_pipe_[1], F_SETFD, FD_CLOEXEC);
    saved_stdout_ = fcntl(1, F_DUPFD_CLOEXEC, 3);
  }
  // The report stream learns whether standard output is a device, and the stack bounds
  // its trace walk keeps to.
  if (UsesPipe()) dup2(report_pipe_[1], 1);
  if (CapturesInMemory()) StartMemoryCapture();
  failure::OpenReportStream();
  if (CapturesInMemory()) platform::posix::CaptureStandardOutput(nullptr);
  if (SwitchesOutputPerRun()) dup2(saved_stdout_, 1);
  report_.reserve(8192);
  // Once, not per run: the handlers stay the caller's between runs.
  if (options_.catch_faults) saved_signals.Save();
  if (options_.catch_faults && options_.keep_fault_handler) {
    platform::posix::KeepFaultHandlerInstalled(true);
    platform::InstallFaultHandler();
    saved_signals.RestoreExceptFloatingPoint();
  }
}

InProcessDialogue::~InProcessDialogue() {
  if (options_.catch_faults && options_.keep_fault_handler) {
    platform::posix::KeepFaultHandlerInstalled(false);
    saved_signals.RestoreAll();
  }
  if (UsesPipe() && options_.capture_for_lifetime) dup2(saved_stdout_, 1);
  for (int fd : {report_pipe_[0], report_pipe_[1], saved_stdout_})
    if (fd >= 0) close(fd);
}

void InProcessDialogue::StartMemoryCapture() {
  report_capture_ = {report_memory_.data(), report_memory_.size(), 0};
  platform::posix::CaptureStandardOutput(&report_capture_);
}

void InProcessDialogue::TakeReport() {
  if (CapturesInMemory()) {
    platform::posix::CaptureStandardOutput(nullptr);
    report_.assign(report_capture_.data, report_capture_.size);
    return;
  }
  // The run has ended, so nothing more is on its way: a read short of the buffer has
  // taken the rest, and most runs need one read (or one that finds the pipe empty).
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(report_pipe_[0], buffer, sizeof buffer);
    if (n <= 0) break;
    report_.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<std::size_t>(n) < sizeof buffer) break;
  }
}

int InProcessDialogue::Run(console::ScriptedKeyInput& keys) {
  report_.clear();
  ResetDialogueVariables();
  failure::ResetFailureState();
  device_.SetCursor({1, 1});
  console::CellScreen screen(device_);
  console::BindConsole(screen, keys);

  if (InstallsFaultHandlerPerRun()) {
    platform::InstallFaultHandler();
    saved_signals.RestoreExceptFloatingPoint();
  }
  if (SwitchesOutputPerRun()) dup2(report_pipe_[1], 1);
  if (CapturesInMemory()) StartMemoryCapture();
  failure::SetProcessEnd(EndRun);
  arith::LoadFloatingPointSettings();

  RunReturn here;
  run_return = &here;
  run_frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (NEWTON_SET_RETURN(here) == 0) {
    RunMainRoutine(Dialogue);
    // Not reached: the dialogue always ends through the exit steps.
    run_exit_code = -1;
  }
  RestoreDefaultFloatingPoint();
  failure::SetProcessEnd(nullptr);
  run_return = nullptr;
#ifdef NEWTON_ASAN
  ClearSkippedFrames();
#endif
  if (SwitchesOutputPerRun()) dup2(saved_stdout_, 1);
  if (options_.capture_report) TakeReport();
  if (InstallsFaultHandlerPerRun()) saved_signals.RestoreAll();
  return run_exit_code;
}

}  // namespace testing_support
