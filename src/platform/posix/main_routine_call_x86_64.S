# RunMainRoutine(routine): the start-up code's call of the main routine. The frame link
# the main routine saves is null, which ends every trace walk at this return location.
        .text
        .globl  RunMainRoutine
        .type   RunMainRoutine, @function
RunMainRoutine:
        .cfi_startproc
        pushq   %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        xorl    %ebp, %ebp
        callq   *%rdi
        popq    %rbp
        .cfi_def_cfa_offset 8
        ret
        .cfi_endproc
        .size   RunMainRoutine, .-RunMainRoutine
        .section .note.GNU-stack,"",@progbits
