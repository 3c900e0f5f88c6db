#!/usr/bin/env bash
# Names the routines (file and line too) of a web build's report addresses:
#   web/resolve-addresses.sh [DEBUG_MODULE] ADDRESS...
# The addresses are module offsets as the engine's stack trace gives them; the debug
# information counts from the start of the code section, so that start is subtracted.
set -euo pipefail
module=build-web/newton-calc.debug.wasm
if [ $# -gt 0 ] && [ -f "$1" ]; then module=$1; shift; fi
readobj=${LLVM_READOBJ:-llvm-readobj-14}
symbolizer=${LLVM_SYMBOLIZER:-llvm-symbolizer-14}
code=$("$readobj" --sections "$module" | grep -A2 'Type: CODE' | awk '/Offset/ { print $2 }')
for address in "$@"; do
  address=${address#\$}
  printf '$%s\n' "$address"
  "$symbolizer" --obj="$module" --functions=linkage --inlines "$(printf '0x%x' $((0x$address - code)))" |
    sed -e '/^$/d' -e 's/^/  /'
done
