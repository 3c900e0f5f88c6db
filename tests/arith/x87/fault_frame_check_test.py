#!/usr/bin/env python3
"""The disassembly check on small listings: each case is one routine, in the form objdump
prints it, and the problems the check must find in it (none for the sound forms)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fault_frame_check  # noqa: E402


def listing(*lines):
    """A routine R at 0x1000 whose instructions are `lines`, at consecutive addresses."""
    text = ["0000000000001000 <R>:"]
    for n, line in enumerate(lines):
        text.append(f"  {0x1000 + n:x}:\t{line}")
    text.append("")
    text.append("0000000000002000 <S>:")
    text.append("  2000:\tret")
    return "\n".join(text) + "\n"


PROLOGUE = ("push   %rbp", "mov    %rsp,%rbp")

CASES = [
    # The fault's product scheduled after the epilogue (the powers-of-ten helper's old form).
    ("product after the frame is released",
     listing(*PROLOGUE, "call   2000 <S>", "pop    %rbp", "fmuls  0x10(%rip)", "ret"),
     ["the routine ends with a fault pending"]),
    # A shrink-wrapped path: the operation runs with no frame at all.
    ("product on a path without a frame", listing("fldt   0x10(%rip)", "fmuls  0x20(%rip)", "ret"),
     ["the routine ends with a fault pending"]),
    ("a wait on a path without a frame", listing("fmuls  0x20(%rip)", "fwait", "ret"),
     ["a pending fault arrives outside the frame"]),
    ("frame released before the wait",
     listing(*PROLOGUE, "fmul   %st,%st(1)", "pop    %rbp", "fwait", "ret"),
     ["the frame is released with a fault pending"]),
    ("leave before the wait", listing(*PROLOGUE, "fdivrp %st,%st(1)", "leave", "ret"),
     ["the frame is released with a fault pending"]),
    ("a call with a fault pending",
     listing(*PROLOGUE, "faddp  %st,%st(1)", "call   2000 <S>", "fstpt  -0x10(%rbp)", "pop    %rbp",
             "ret"),
     ["a call with a fault pending"]),
    ("a jump out with a fault pending", listing(*PROLOGUE, "fsubp  %st,%st(1)", "jmp    2000 <S>"),
     ["a jump out of the routine with a fault pending"]),
    # One branch waits, the other leaves: the check follows both.
    ("a branch around the wait",
     listing(*PROLOGUE, "fmull  0x10(%rip)", "jne    1005 <R+0x5>", "fwait", "pop    %rbp",
             "ret"),
     ["the frame is released with a fault pending"]),
    ("a store of binary64 after the epilogue",
     listing(*PROLOGUE, "pop    %rbp", "fstpl  0x10(%rip)", "ret"),
     ["the routine ends with a fault pending"]),
    ("the control word loaded is no wait",
     listing(*PROLOGUE, "fistpl -0x8(%rbp)", "fldcw  -0x4(%rbp)", "pop    %rbp", "ret"),
     ["the frame is released with a fault pending"]),
    # The sound forms.
    ("a wait inside the frame",
     listing(*PROLOGUE, "call   2000 <S>", "fmuls  0x10(%rip)", "fwait", "pop    %rbp", "ret"), []),
    ("the next x87 instruction inside the frame",
     listing(*PROLOGUE, "fmul   %st,%st(1)", "fstpt  -0x10(%rbp)", "leave", "ret"), []),
    ("moves, loads and constants cannot fault",
     listing(*PROLOGUE, "fldt   -0x10(%rbp)", "fld    %st(0)", "fxch   %st(1)", "fstp   %st(0)",
             "fldz", "fchs", "fabs", "fildll -0x8(%rbp)", "pop    %rbp", "ret"), []),
    ("a loop that waits on every pass",
     listing(*PROLOGUE, "fmul   %st,%st(1)", "fstpt  -0x10(%rbp)", "jne    1002 <R+0x2>",
             "pop    %rbp", "ret"), []),
]


class FaultFrameCheck(unittest.TestCase):
    def test_listings(self):
        for name, text, expected in CASES:
            with self.subTest(name):
                problems, _, _ = fault_frame_check.check_listing(text)
                found = sorted({p.split(": ", 1)[1].split(" at ")[0] for p in problems})
                self.assertEqual(found, sorted(set(expected)), "\n".join(problems))

    def test_only_the_named_routines(self):
        text = listing("fmuls  0x10(%rip)", "ret")
        self.assertEqual(fault_frame_check.check_listing(text, own={"S"})[0], [])
        self.assertNotEqual(fault_frame_check.check_listing(text, own={"R"})[0], [])


if __name__ == "__main__":
    unittest.main()
