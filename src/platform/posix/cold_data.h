// Zero-filled storage that a run through pipes never writes (the fault handler's stacks,
// the terminal's devices, the converted character tables). The program's link places it
// after every other zero-filled variable (cold_data.ld), so that the variables a run does
// write share as few pages as they can: each page a run first writes costs a page fault.
#pragma once

#define NEWTON_COLD_DATA [[gnu::section(".bss.cold")]]
