#!/usr/bin/env bash
# Assembles the page's folder from the linked modules and the JavaScript:
#   web/build.sh WASM_BUILD OUT
# WASM_BUILD holds newton-calc and web_fault_probe as linked (with debug information). OUT
# gets, for each module NAME: NAME.wasm (debug information stripped, names kept),
# NAME.debug.wasm (the same code with it: the report's offsets resolve against it) and
# NAME-asyncify.wasm (binaryen's Asyncify pass, for browsers without JSPI); then the page,
# its host scripts, xterm's files and the node runner.
set -euo pipefail
wasm_build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
strip=${LLVM_STRIP:-llvm-strip-14}
objcopy=${LLVM_OBJCOPY:-llvm-objcopy-14}

mkdir -p "$out/host" "$out/xterm"
for pair in newton-calc:newton-calc web_fault_probe:fault-probe; do
  linked=$wasm_build/${pair%%:*}
  name=${pair#*:}
  # Both written by the same tool, so that their sections, and the code's offsets, match.
  "$objcopy" "$linked" "$out/$name.debug.wasm"
  "$strip" --strip-debug -o "$out/$name.wasm" "$linked"
  # Asyncify for the one import that waits; no inlining, so that the routines the report
  # names stay routines of their own.
  wasm-opt "$out/$name.wasm" --debuginfo --asyncify \
    --pass-arg=asyncify-imports@wasi_snapshot_preview1.poll_oneoff \
    -O2 -aimfs 0 -fimfs 0 -ocimfs 0 -o "$out/$name-asyncify.wasm"
done
rm -f "$out/fault-probe.debug.wasm"

cp "$here"/host/*.js "$out/host/"
cp "$here"/page/* "$out/"
cp "$here/newton-calc.mjs" "$out/"
cp "$root/node_modules/@xterm/xterm/lib/xterm.mjs" "$root/node_modules/@xterm/xterm/css/xterm.css" \
  "$out/xterm/"
cp "$root/node_modules/@xterm/xterm/LICENSE" "$out/xterm/LICENSE"
echo "web build in $out"
