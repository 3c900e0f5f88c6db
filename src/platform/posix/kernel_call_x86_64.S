# KernelCall(number, a, b, c, d, e): the system call instruction, its result in %rax.
# KernelSignalReturn: the return path of every signal handler (rt_sigreturn).
        .text
        .globl  KernelCall
        .hidden KernelCall
        .type   KernelCall, @function
KernelCall:
        .cfi_startproc
        movq    %rdi, %rax
        movq    %rsi, %rdi
        movq    %rdx, %rsi
        movq    %rcx, %rdx
        movq    %r8, %r10
        movq    %r9, %r8
        syscall
        ret
        .cfi_endproc
        .size   KernelCall, .-KernelCall

        .globl  KernelSignalReturn
        .hidden KernelSignalReturn
        .type   KernelSignalReturn, @function
KernelSignalReturn:
        movq    $15, %rax
        syscall
        .size   KernelSignalReturn, .-KernelSignalReturn
        .section .note.GNU-stack,"",@progbits
