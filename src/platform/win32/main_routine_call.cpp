// RunMainRoutine(routine): the start-up code's call of the main routine. The frame link
// the main routine saves is null, which ends every trace walk at this return location.
// The call is made with the stack 16-byte aligned, as compiled code expects. Written as a
// naked function (not a separate assembly file) so that the image's debug information
// names it for addr2line.
#include "platform/main_routine.h"

extern "C" __attribute__((naked)) void RunMainRoutine(void (*)()) {
  asm("pushl   %ebp\n\t"
      "pushl   %esi\n\t"
      "movl    12(%esp), %eax\n\t"
      "movl    %esp, %esi\n\t"
      "andl    $-16, %esp\n\t"
      "xorl    %ebp, %ebp\n\t"
      "calll   *%eax\n\t"
      "movl    %esi, %esp\n\t"
      "popl    %esi\n\t"
      "popl    %ebp\n\t"
      "ret");
}
