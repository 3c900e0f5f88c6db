// KernelCall(number, a, b, c, d, e): the system call instruction, its result in x0.
// KernelSignalReturn: the return path of every signal handler (rt_sigreturn).
        .text
        .globl  KernelCall
        .hidden KernelCall
        .type   KernelCall, %function
        .p2align 2
KernelCall:
        .cfi_startproc
        mov     x8, x0
        mov     x0, x1
        mov     x1, x2
        mov     x2, x3
        mov     x3, x4
        mov     x4, x5
        svc     #0
        ret
        .cfi_endproc
        .size   KernelCall, .-KernelCall

        .globl  KernelSignalReturn
        .hidden KernelSignalReturn
        .type   KernelSignalReturn, %function
        .p2align 2
KernelSignalReturn:
        mov     x8, #139
        svc     #0
        .size   KernelSignalReturn, .-KernelSignalReturn
        .section .note.GNU-stack,"",%progbits
