#!/usr/bin/env python3
"""Checks, over the disassembly of a built program, that every x87 fault arrives in the frame
of the routine whose operation raised it.

The x87 raises an unmasked exception not at the operation that causes it but at the next
waiting x87 instruction (fwait, or any x87 instruction but the few no-wait ones). The fault
handler takes the location from the unit's last instruction pointer, which names the
faulting operation, and the frame from the frame pointer at the delivering instruction. The
report names every active routine only when the two belong together: the delivery must come
while the faulting routine's frame is set up. So, on every path through every routine, once
an operation that can fault has run, a waiting x87 instruction must come, with the frame in
place, before the frame is released (pop of the frame pointer, leave), before any call,
return or jump out of the routine, and before the end of the path.

Usage: fault_frame_check.py OBJDUMP PROGRAM [OBJECT...]
With objects or archives named, only the routines they define are checked: the program's own,
apart from the platform's run-time routines linked in with it, which are built without frame
pointers (and which no report could name). Prints every place that breaks the rule and exits with 1 if there is one, else prints how
many routines and x87 operations it checked and exits with 0.
"""

import re
import subprocess
import sys

# x87 instructions that never raise an exception the program unmasks (invalid operation,
# division by zero, overflow), leaving aside stack faults, which compiled code never has:
# loads of the 80-bit format and of integers, register moves, constants, sign changes,
# classification, control and state instructions.
NEVER_FAULTING = re.compile(
    r"^(fld|fldt|fld1|fldz|fldpi|fldl2e|fldl2t|fldlg2|fldln2|fild[sl]?l?|fxch|fchs|fabs|fxam"
    r"|fstpt|fcmov\w*|ffreep?|fincstp|fdecstp|fnop|fwait|wait|fldcw|fstcw|fstsw|fldenv\w*"
    r"|frstor\w*|fnstcw|fnstsw|fnclex|fninit|fnstenv\w*|fnsave\w*|fxsave\w*|fxrstor\w*"
    r"|fclex|finit|fstenv\w*|fsave\w*)$")
# The loads and stores whose operand decides: fld and fst of a register or of the 80-bit
# format cannot fault, of binary32 or binary64 they can (a signalling NaN, an overflow).
REGISTER_OR_EXTENDED_MOVE = re.compile(r"^(fld|fst|fstp)$")
# x87 instructions not counted as the point where a pending exception arrives: the no-wait
# ones, and, to be safe, the loads of control state.
NO_WAIT = re.compile(
    r"^(fnstcw|fnstsw|fnclex|fninit|fnstenv\w*|fnsave\w*|fxsave\w*|fxrstor\w*|fldcw|fldenv\w*"
    r"|frstor\w*)$")
PREFIXES = {"rep", "repz", "repnz", "repe", "repne", "lock", "notrack", "bnd", "data16",
            "addr32", "cs", "ds", "ss", "es", "fs", "gs", "rex", "rex.W"}
X87 = re.compile(r"^(f\w+|wait)$")
# Not x87, though they begin with f.
NOT_X87 = {"femms"}

FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(.*)$")
TARGET = re.compile(r"^([0-9a-f]+) <([^>+]+)(\+0x[0-9a-f]+)?>$")


class Instruction:
    def __init__(self, address, mnemonic, operands):
        self.address = address
        self.mnemonic = mnemonic
        self.operands = operands
        self.next = None  # the address that follows, within the same symbol


def disassembly(objdump, path):
    return subprocess.run([objdump, "-d", "--no-show-raw-insn", path], check=True,
                          capture_output=True, text=True).stdout


def defined_routines(objdump, objects):
    names = set()
    for path in objects:
        for line in disassembly(objdump, path).splitlines():
            match = FUNCTION.match(line)
            if match:
                names.add(match.group(2))
    return names


def parse(text):
    routines = {}  # name -> entry address
    owner = {}  # address -> routine symbol
    instructions = {}
    current = None
    previous = None
    for line in text.splitlines():
        match = FUNCTION.match(line)
        if match:
            current = match.group(2)
            routines[current] = int(match.group(1), 16)
            previous = None
            continue
        match = INSTRUCTION.match(line)
        if not match or current is None:
            continue
        address = int(match.group(1), 16)
        words = match.group(2).split(None, 1)
        if not words or words[0] == "(bad)":
            continue
        mnemonic, rest = words[0], words[1] if len(words) > 1 else ""
        while mnemonic in PREFIXES and rest:
            parts = rest.split(None, 1)
            mnemonic, rest = parts[0], parts[1] if len(parts) > 1 else ""
        instruction = Instruction(address, mnemonic, rest.split("#")[0].strip())
        instructions[address] = instruction
        owner[address] = current
        if previous is not None:
            previous.next = address
        previous = instruction
    return routines, owner, instructions


def is_x87(i):
    return X87.match(i.mnemonic) is not None and i.mnemonic not in NOT_X87


def can_fault(i):
    if not is_x87(i):
        return False
    if REGISTER_OR_EXTENDED_MOVE.match(i.mnemonic):
        return False  # fld %st(i), fst %st(i), fstp %st(i): no suffix, no memory format
    return NEVER_FAULTING.match(i.mnemonic) is None


def waits(i):
    return is_x87(i) and NO_WAIT.match(i.mnemonic) is None


def frame_register(i):
    """'%rbp' or '%ebp' when the instruction names one of them as its whole operand."""
    return i.operands if i.operands in ("%rbp", "%ebp") else None


def sets_up_frame(i):
    return i.mnemonic in ("mov", "movq", "movl") and i.operands in ("%rsp,%rbp", "%esp,%ebp")


def releases_frame(i):
    return i.mnemonic == "leave" or (i.mnemonic in ("pop", "popq", "popl") and frame_register(i))


def jump_target(i):
    match = TARGET.match(i.operands)
    return (int(match.group(1), 16), match.group(2)) if match else None


def is_cold_part(name, routine):
    return name != routine and name.startswith(routine + ".cold")


def check(objdump, program, objects):
    own = defined_routines(objdump, objects) if objects else None
    return check_listing(disassembly(objdump, program), own)


def check_listing(text, own=None):
    """The places that break the rule in the disassembly `text`, of the routines named in
    `own` (all when None), with the number of routines and of x87 operations checked."""
    routines, owner, instructions = parse(text)
    if own is not None:
        routines = {name: entry for name, entry in routines.items() if name in own}
    problems = []
    checked_operations = set()

    def problem(routine, i, what):
        problems.append(f"{routine}: {what} at {i.address:x} ({i.mnemonic} {i.operands})")

    for routine, entry in routines.items():
        if ".cold" in routine or entry not in instructions:
            continue
        # States: (address, a fault may be pending, the frame is set up).
        work = [(entry, False, False)]
        seen = set()
        while work:
            state = work.pop()
            if state in seen:
                continue
            seen.add(state)
            address, pending, framed = state
            i = instructions.get(address)
            if i is None:
                continue
            follow = [i.next]
            m = i.mnemonic
            if can_fault(i):
                checked_operations.add(address)
                if pending and not framed:
                    problem(routine, i, "a pending fault arrives outside the frame")
                pending = True
            elif waits(i):
                if pending and not framed:
                    problem(routine, i, "a pending fault arrives outside the frame")
                pending = False
            elif sets_up_frame(i):
                framed = True
            elif releases_frame(i):
                if pending:
                    problem(routine, i, "the frame is released with a fault pending")
                    pending = False
                framed = False
            elif m.startswith("call"):
                if pending:
                    problem(routine, i, "a call with a fault pending")
                    pending = False
            elif m.startswith("ret") or m in ("ud2", "hlt", "int3"):
                if pending:
                    problem(routine, i, "the routine ends with a fault pending")
                follow = []
            elif m.startswith("j"):
                target = jump_target(i)
                inside = target is not None and (
                    owner.get(target[0]) == routine or is_cold_part(owner.get(target[0], ""), routine))
                if not inside and pending:
                    problem(routine, i, "a jump out of the routine with a fault pending")
                    pending = False
                follow = ([target[0]] if inside else []) + ([] if m.startswith("jmp") else [i.next])
            for successor in follow:
                if successor is not None:
                    work.append((successor, pending, framed))
    return problems, len(routines), len(checked_operations)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    problems, routines, operations = check(sys.argv[1], sys.argv[2], sys.argv[3:])
    for p in sorted(set(problems)):
        print(p)
    if problems:
        sys.exit(1)
    print(f"{routines} routines, {operations} x87 operations that can fault: every fault "
          "arrives in its routine's frame")


if __name__ == "__main__":
    main()
