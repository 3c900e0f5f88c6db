// RunMainRoutine(routine): the start-up code's call of the main routine. The frame link
// the main routine saves (x29) is null, which ends every trace walk at this return location.
        .text
        .globl  RunMainRoutine
        .type   RunMainRoutine, %function
        .p2align 2
RunMainRoutine:
        .cfi_startproc
        stp     x29, x30, [sp, #-16]!
        .cfi_def_cfa_offset 16
        .cfi_offset 29, -16
        .cfi_offset 30, -8
        mov     x29, #0
        blr     x0
        ldp     x29, x30, [sp], #16
        .cfi_restore 30
        .cfi_restore 29
        .cfi_def_cfa_offset 0
        ret
        .cfi_endproc
        .size   RunMainRoutine, .-RunMainRoutine
        .section .note.GNU-stack,"",%progbits
