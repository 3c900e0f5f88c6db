#!/usr/bin/env bash
# The image is fixed at its base: no ASLR (no dynamic-base flag), no relocations, image
# base 0x00400000. Wine loads even a relocatable image at its base, so the header itself
# is what is checked. It is a console program and needs no DLL but the system's.
set -euo pipefail
header=$(i686-w64-mingw32-objdump -p "$1")
fail() { echo "FAIL: $*"; echo "$header" | grep -E 'ImageBase|Characteristics' ; exit 1; }
grep -qE '^ImageBase[[:space:]]+00400000$' <<<"$header" || fail "image base is not 0x00400000"
dll=$(awk '/^DllCharacteristics/ {print $2}' <<<"$header")
(( (0x$dll & 0x0040) == 0 )) || fail "DYNAMIC_BASE is set"
(( (0x$dll & 0x0020) == 0 )) || fail "HIGH_ENTROPY_VA is set"
file_flags=$(awk '/^Characteristics/ {print $2; exit}' <<<"$header")
(( (file_flags & 0x0001) != 0 )) || fail "relocations are not stripped"
grep -qE '^Subsystem[[:space:]]+00000003' <<<"$header" || fail "not a console (CUI) program"
imports=$(awk '/DLL Name:/ {print $3}' <<<"$header" | sort | tr '\n' ' ')
[ "$imports" == "KERNEL32.dll msvcrt.dll " ] || fail "imports $imports"
echo "console program fixed at 0x00400000, no relocations, no ASLR, imports $imports"
