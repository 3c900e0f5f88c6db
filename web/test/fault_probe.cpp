// A module that starts as the calculator starts (src/main.cpp), reads one number at a prompt and
// then raises the fault it names, so that the web tests can see every fault kind of the web
// build reported (the calculator itself provokes only some of them):
//   1 the engine's call stack exhausted        5 integer division by zero
//   2 the stack pointer run below its region   6 floating-point division by zero
//   3 a memory access out of bounds            7 floating-point overflow
//   4 unreachable                              8 floating-point invalid operation
#include <cstdint>

#include "console/text/text_io.h"
#include "dialogue/dialogue.h"
#include "failure/checks.h"
#include "failure/runtime_error.h"
#include "real.h"

namespace {

using namespace console;

volatile int zero = 0, seven = 7;
volatile std::uint32_t far_address = 0xFFFFFFF0u;
volatile Real real_zero = 0, real_huge = 1e308, real_one = 1;

// Deeper until the engine's call stack runs out: a small frame, so that the module's own
// stack lasts longer than the engine's.
__attribute__((noinline)) int Recurse(int depth) {
  volatile int here = depth;
  if (here == -1) return 0;
  return Recurse(here + 1) + here;
}

// Deeper with large frames until the stack pointer leaves the module's stack region.
__attribute__((noinline)) int RecurseWide(int depth) {
  volatile char block[8192];
  block[depth % sizeof block] = static_cast<char>(depth);
  if (depth == -1) return 0;
  return RecurseWide(depth + 1) + block[0];
}

__attribute__((noinline)) void Fault(std::int32_t kind) {
  Real stored = 0;
  switch (kind) {
    case 1:
      Recurse(0);
      break;
    case 2:
      RecurseWide(0);
      break;
    case 3:
      stored = *reinterpret_cast<volatile std::uint8_t*>(static_cast<std::uintptr_t>(far_address));
      break;
    case 4:
      __builtin_trap();  // the unreachable instruction
    case 5:
      stored = seven / zero;
      break;
    case 6:
      stored = StoreReal(Wide(real_one) / Wide(real_zero));
      break;
    case 7:
      stored = StoreReal(Wide(real_huge) * Wide(real_huge) * Wide(real_huge));
      break;
    case 8:
      stored = StoreReal(Wide(real_zero) / Wide(real_zero));
      break;
    default:
      break;
  }
  WriteReal(stored);
  WriteLineEnd();
  EndWrite();
}

}  // namespace

// The probe's main routine, in place of the calculator's: main.cpp starts it as it starts
// the dialogue.
extern "C" void Dialogue() {
  WriteText("fault: ");
  EndWrite();
  const std::int32_t kind = ReadInteger();
  CheckConsoleResult();
  EndReadLine();
  Fault(kind);
  failure::ExitProgram();
}
