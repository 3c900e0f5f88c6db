// Real processor faults under the program's fault handler, one per run:
//   fault_probe KIND
// starts as the program starts (fault handler, floating-point settings, report stream),
// writes to standard error the address of the instruction that faults (where the kind has
// one in this file), then raises the fault. The report on standard output and the exit
// code are the program's. Among the exit steps, before the report, it waits for the x87
// unit and writes its pending fault flags and the SSE unit's ("x87 0000 sse 00"): a fault
// state left pending would fault again at that wait, and the line would be missing.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "arith/floating_point_settings.h"
#include "failure/console_result.h"
#include "failure/exit_steps.h"
#include "failure/report.h"
#include "failure/runtime_error.h"
#include "platform/fault_handler.h"
#include "platform/process_services.h"

// Labels on the faulting instructions, defined by the asm statements below.
extern "C" char probe_access[], probe_illegal[], probe_bounds[], probe_x87_denormal[],
    probe_x87_divide[], probe_x87_inexact[], probe_x87_invalid[], probe_x87_overflow[],
    probe_x87_stack[], probe_x87_underflow[], probe_integer_divide[], probe_integer_overflow[],
    probe_privileged[], probe_sse_divide[];

namespace {

const double kDenormal = 4.9406564584124654e-324;
const long double kHuge = 1e4900L;

struct Bounds {
  int low, high;
};
const Bounds kBounds = {0, 1};

volatile int zero = 0;

// Deeper and deeper until the stack runs out (the depth test is never false in practice).
__attribute__((noinline)) int Recurse(int depth) {
  volatile char page[4096];
  page[0] = static_cast<char>(depth);
  if (depth == -1) return 0;
  return Recurse(depth + 1) + page[0];
}

__attribute__((noinline)) void Fault(const char* kind) {
  if (std::strcmp(kind, "access") == 0) {
    asm volatile(".globl _probe_access\n_probe_access:\n\tmovl $1, 0" ::: "memory");
  } else if (std::strcmp(kind, "illegal") == 0) {
    asm volatile(".globl _probe_illegal\n_probe_illegal:\n\tud2");
  } else if (std::strcmp(kind, "bounds") == 0) {
    asm volatile("movl $5, %%eax\n\t.globl _probe_bounds\n_probe_bounds:\n\tboundl %%eax, %0"
                 :
                 : "m"(kBounds)
                 : "eax");
  } else if (std::strcmp(kind, "x87_denormal") == 0) {
    // Denormal operand unmasked: loading a denormal binary64 is the fault.
    asm volatile(
        "fnclex\n\tpushl $0x1330\n\tfldcw (%%esp)\n\taddl $4, %%esp\n\t"
        ".globl _probe_x87_denormal\n_probe_x87_denormal:\n\tfldl %0\n\tfwait"
        :
        : "m"(kDenormal));
  } else if (std::strcmp(kind, "x87_divide") == 0) {
    asm volatile(
        "fld1\n\tfldz\n\t.globl _probe_x87_divide\n_probe_x87_divide:\n\t"
        "fdivrp\n\tfwait");
  } else if (std::strcmp(kind, "x87_inexact") == 0) {
    // Inexact unmasked: 1/3.
    asm volatile(
        "fnclex\n\tpushl $0x1312\n\tfldcw (%%esp)\n\taddl $4, %%esp\n\t"
        "fld1\n\tfld1\n\tfadd %%st(0), %%st(0)\n\tfadd %%st(1), %%st(0)\n\t"
        ".globl _probe_x87_inexact\n_probe_x87_inexact:\n\tfdivrp\n\tfwait" ::);
  } else if (std::strcmp(kind, "x87_invalid") == 0) {
    asm volatile(
        "fld1\n\tfchs\n\t.globl _probe_x87_invalid\n_probe_x87_invalid:\n\t"
        "fsqrt\n\tfwait");
  } else if (std::strcmp(kind, "x87_overflow") == 0) {
    asm volatile(
        "fldt %0\n\tfldt %0\n\t.globl _probe_x87_overflow\n_probe_x87_overflow:\n\t"
        "fmulp\n\tfwait"
        :
        : "m"(kHuge));
  } else if (std::strcmp(kind, "x87_stack") == 0) {
    // The ninth load finds no free register.
    asm volatile(
        "fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
        ".globl _probe_x87_stack\n_probe_x87_stack:\n\tfld1\n\tfwait");
  } else if (std::strcmp(kind, "x87_underflow") == 0) {
    // Underflow unmasked: the smallest normal number squared.
    asm volatile(
        "fnclex\n\tpushl $0x1322\n\tfldcw (%%esp)\n\taddl $4, %%esp\n\t"
        "fldt %0\n\tfld1\n\tfdivp\n\tfld %%st(0)\n\t"
        ".globl _probe_x87_underflow\n_probe_x87_underflow:\n\tfmulp\n\tfwait"
        :
        : "m"(kHuge));
  } else if (std::strcmp(kind, "integer_divide") == 0) {
    asm volatile(
        "movl $1, %%eax\n\tcltd\n\t.globl _probe_integer_divide\n"
        "_probe_integer_divide:\n\tidivl %0"
        :
        : "m"(zero)
        : "eax", "edx");
  } else if (std::strcmp(kind, "integer_overflow") == 0) {
    asm volatile(
        "movl $0x7fffffff, %%eax\n\taddl $1, %%eax\n\t.globl _probe_integer_overflow\n"
        "_probe_integer_overflow:\n\tinto" ::
            : "eax", "cc");
  } else if (std::strcmp(kind, "privileged") == 0) {
    asm volatile(".globl _probe_privileged\n_probe_privileged:\n\thlt");
  } else if (std::strcmp(kind, "stack_overflow") == 0) {
    Recurse(0);
  } else if (std::strcmp(kind, "control_c") == 0) {
    RaiseException(STATUS_CONTROL_C_EXIT, 0, 0, nullptr);
  } else if (std::strcmp(kind, "other_error") == 0) {
    RaiseException(0xE0000001, 0, 0, nullptr);
  } else if (std::strcmp(kind, "other") == 0) {
    RaiseException(0x20000001, 0, 0, nullptr);
  } else if (std::strcmp(kind, "sse_divide") == 0) {
    asm volatile(
        "xorpd %%xmm1, %%xmm1\n\tmovsd %0, %%xmm0\n\t.globl _probe_sse_divide\n"
        "_probe_sse_divide:\n\tdivsd %%xmm1, %%xmm0"
        :
        : "m"(kDenormal)
        : "xmm0", "xmm1");
  }
}

struct Label {
  const char* kind;
  const char* address;
};
const Label kLabels[] = {
    {"access", probe_access},
    {"illegal", probe_illegal},
    {"bounds", probe_bounds},
    {"x87_denormal", probe_x87_denormal},
    {"x87_divide", probe_x87_divide},
    {"x87_inexact", probe_x87_inexact},
    {"x87_invalid", probe_x87_invalid},
    {"x87_overflow", probe_x87_overflow},
    {"x87_stack", probe_x87_stack},
    {"x87_underflow", probe_x87_underflow},
    {"integer_divide", probe_integer_divide},
    {"integer_overflow", probe_integer_overflow},
    {"privileged", probe_privileged},
    {"sse_divide", probe_sse_divide},
};

void WriteFloatingPointState() {
  unsigned short status = 0;
  unsigned mxcsr = 0;
  asm volatile("fwait\n\tfnstsw %0\n\tstmxcsr %1" : "=m"(status), "=m"(mxcsr));
  std::fprintf(stderr, "x87 %04X sse %02X\n", status & 0x80FFu, mxcsr & 0x3Fu);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::PrepareStandardHandles();
  platform::InstallFaultHandler();
  arith::LoadFloatingPointSettings();
  PendingConsoleResult = 0;
  failure::OpenReportStream();
  failure::RegisterExitStep(failure::ExitStage::kBeforeReport, WriteFloatingPointState);
  for (const Label& label : kLabels)
    if (std::strcmp(label.kind, argv[1]) == 0)
      std::fprintf(stderr, "%08X\n",
                   static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(label.address)));
  std::fflush(stderr);
  Fault(argv[1]);
  failure::ExitProgram();
}
