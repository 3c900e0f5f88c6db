// The exit steps as a sequence of steps each begun once: registered steps run in their
// stage, and a fault inside a step, the trace walk included, ends only that step.
#include "failure/exit_steps.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "arith/floating_point_settings.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"

namespace {

using failure::ExitStage;
using failure::RegisterExitStep;

void Say(const char* text) {
  [[maybe_unused]] auto n = write(STDERR_FILENO, text, std::strlen(text));
}

// A read of an address that is never mapped, out of sight of the sanitizers.
void TouchUnmappedMemory() {
  std::uintptr_t value = 16;
#if defined(__aarch64__)
  asm volatile("ldr %0, [%0]" : "+r"(value) : : "memory");
#else
  asm volatile("movq (%0), %0" : "+r"(value) : : "memory");
#endif
}

// Under AddressSanitizer a diversion onto the fault handler's own stack draws a warning of
// three lines; it may stand wherever a fault was diverted.
#define MAYBE_SANITIZER_NOTE "(==[0-9]+==WARNING[^\n]*\n[^\n]*\n[^\n]*\n)?"

void SayBefore() {
  Say("before\n");
}
void SayAfter() {
  Say("after\n");
}
void SayRelease() {
  Say("release\n");
}
void FaultAfterSayingSo() {
  Say("faulting\n");
  TouchUnmappedMemory();
  Say("not reached\n");
}

// The child's start: the report goes where the death test looks, the program's fault
// handler and floating-point settings are in force.
void StartLikeTheProgram() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  platform::InstallFaultHandler();
  arith::LoadFloatingPointSettings();
  failure::OpenReportStream();
}

void RaiseWithAFaultingStepBeforeTheReport() {
  StartLikeTheProgram();
  RegisterExitStep(ExitStage::kBeforeReport, SayBefore);
  RegisterExitStep(ExitStage::kBeforeReport, FaultAfterSayingSo);
  RegisterExitStep(ExitStage::kAfterReport, SayAfter);
  RegisterExitStep(ExitStage::kRelease, SayRelease);
  // One frame on this stack whose caller link is null, as the start-up code leaves it.
  std::uintptr_t frame[2] = {0, 0x401000};
  failure::RaiseRunTimeError(106, 0x401234, reinterpret_cast<std::uintptr_t>(frame));
}

void EndWithAFaultingStepAfterTheReport() {
  StartLikeTheProgram();
  RegisterExitStep(ExitStage::kAfterReport, FaultAfterSayingSo);
  RegisterExitStep(ExitStage::kRelease, SayRelease);
  failure::ExitProgram();
}

// A fault diverted the thread onto the handler's own stack; the exit steps run there, and
// a second fault is diverted onto the same stack.
void FaultWithAFaultingStepAfterTheReport() {
  StartLikeTheProgram();
  RegisterExitStep(ExitStage::kAfterReport, FaultAfterSayingSo);
  RegisterExitStep(ExitStage::kRelease, SayRelease);
  TouchUnmappedMemory();
}

TEST(ExitStepsDeathTest, FaultInAStepEndsThatStepOnly) {
  // The report stream holds its bytes until its flush (standard output is a pipe), so the
  // after-report steps write before the report appears. One report, the first error's code.
  EXPECT_EXIT(RaiseWithAFaultingStepBeforeTheReport(), testing::ExitedWithCode(106),
              "^before\nfaulting\n" MAYBE_SANITIZER_NOTE
              "after\n"
              "Runtime error 106 at \\$00401234\r\n  \\$00401234\r\n  \\$00401000\r\n\r\n"
              "release\n$");
  // The normal end keeps its exit code 0 and gets no report.
  EXPECT_EXIT(EndWithAFaultingStepAfterTheReport(), testing::ExitedWithCode(0),
              "^faulting\n" MAYBE_SANITIZER_NOTE "release\n$");
  EXPECT_EXIT(FaultWithAFaultingStepAfterTheReport(), testing::ExitedWithCode(216),
              "^" MAYBE_SANITIZER_NOTE "faulting\n" MAYBE_SANITIZER_NOTE
              "Runtime error 216 at \\$[0-9A-F]{8}\r\n(  \\$[0-9A-F]{8}\r\n)+\r\nrelease\n$");
}

void RegisterTwiceAndEnd() {
  StartLikeTheProgram();
  for (int i = 0; i < 3; ++i) RegisterExitStep(ExitStage::kRelease, SayRelease);
  RegisterExitStep(ExitStage::kBeforeReport, SayBefore);
  failure::ExitProgram();
}

TEST(ExitStepsDeathTest, AStepRegisteredTwiceRunsOnce) {
  EXPECT_EXIT(RegisterTwiceAndEnd(), testing::ExitedWithCode(0), "^before\nrelease\n$");
}

template <int N>
void SayNumber() {
  const char text[] = {static_cast<char>('0' + N), '\n', 0};
  Say(text);
}

// Full, with a report to write as well: every step of the longest end runs.
void FillTheRegistryAndRaise() {
  StartLikeTheProgram();
  const failure::ExitStep steps[] = {SayNumber<0>, SayNumber<1>, SayNumber<2>, SayNumber<3>,
                                     SayNumber<4>, SayNumber<5>, SayNumber<6>, SayNumber<7>};
  static_assert(std::size(steps) == failure::kExitStepCapacity);
  for (const auto step : steps)
    if (!RegisterExitStep(ExitStage::kRelease, step)) _exit(1);
  if (RegisterExitStep(ExitStage::kRelease, SayBefore)) _exit(2);
  std::uintptr_t frame[2] = {0, 0x401000};
  failure::RaiseRunTimeError(106, 0x401234, reinterpret_cast<std::uintptr_t>(frame));
}

TEST(ExitStepsDeathTest, AFullRegistryRefusesMoreAndKeepsWhatItHas) {
  EXPECT_EXIT(FillTheRegistryAndRaise(), testing::ExitedWithCode(106),
              "^Runtime error 106 at \\$00401234\r\n  \\$00401234\r\n  \\$00401000\r\n\r\n"
              "0\n1\n2\n3\n4\n5\n6\n7\n$");
}

// A fault while the trace is walked: a thread runs on a stack of its own in which one page
// is unreadable, and a frame link leads into it. The walk ends there, the report's closing
// line follows, the exit steps go on.
void* RaiseWithALinkIntoAnUnreadablePage(void* region) {
  platform::InstallFaultHandler();  // the alternate signal stack belongs to each thread
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  auto* unreadable = reinterpret_cast<std::uintptr_t*>(static_cast<unsigned char*>(region) + page);
  std::uintptr_t* frames = unreadable - 4;  // two frames just below the page
  frames[0] = reinterpret_cast<std::uintptr_t>(&frames[2]);
  frames[1] = 0x401000;
  frames[2] = reinterpret_cast<std::uintptr_t>(unreadable);
  frames[3] = 0x401001;
  if (mprotect(unreadable, page, PROT_NONE) != 0) _exit(1);
  failure::RaiseRunTimeError(201, 0x401234, reinterpret_cast<std::uintptr_t>(frames));
}

void RaiseOnAStackWithAnUnreadablePage() {
  StartLikeTheProgram();
  RegisterExitStep(ExitStage::kRelease, SayRelease);
  const std::size_t size = 1 << 20;
  void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, region, size);
  pthread_t thread;
  if (region == MAP_FAILED ||
      pthread_create(&thread, &attributes, RaiseWithALinkIntoAnUnreadablePage, region) != 0)
    _exit(1);
  pthread_join(thread, nullptr);
  _exit(1);  // not reached: the thread ends the process
}

TEST(ExitStepsDeathTest, FaultInTheTraceWalkEndsTheWalk) {
  EXPECT_EXIT(RaiseOnAStackWithAnUnreadablePage(), testing::ExitedWithCode(201),
              "^" MAYBE_SANITIZER_NOTE
              "Runtime error 201 at \\$00401234\r\n  \\$00401234\r\n  \\$00401000\r\n"
              "  \\$00401001\r\n\r\nrelease\n$");
}

}  // namespace
