#!/usr/bin/env bash
# Both builds give the same bytes through pipes: for every input of the whole-program
# tests (and an empty one), the Windows program's output and exit code are those of the
# Linux program, the report's addresses aside (each $HHHHHHHH compared as a placeholder).
#   same_transcripts_test.sh PROGRAM.exe LINUX_PROGRAM INPUTS
# Exit code 77 (skipped) when the Linux program has not been built.
set -uo pipefail
windows_program=$1
linux_program=$2
inputs=$3
[ -x "$linux_program" ] || { echo "no Linux program at $linux_program (make build)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mask() { sed -E 's/\$[0-9A-F]{8}/$XXXXXXXX/g' "$1"; }
failures=0 cases=0
run_case() {  # printf-escaped input
  printf '%b' "$1" >"$work/in"
  LC_ALL=C "$linux_program" <"$work/in" >"$work/linux" 2>/dev/null
  local linux_status=$?
  wine "$windows_program" <"$work/in" >"$work/windows" 2>/dev/null
  local windows_status=$?
  cases=$((cases + 1))
  if [ $linux_status -ne $windows_status ]; then
    echo "FAIL '$1': exit code $windows_status, Linux $linux_status"; failures=$((failures + 1))
  elif ! cmp -s <(mask "$work/linux") <(mask "$work/windows"); then
    echo "FAIL '$1': transcripts differ"; diff <(mask "$work/linux" | od -c) <(mask "$work/windows" | od -c) | head -20
    failures=$((failures + 1))
  fi
}
run_case ''
while IFS= read -r line; do
  [[ $line == \#* ]] && continue
  run_case "$line"
done <"$inputs"
echo "$cases inputs, $failures differing"
exit $failures
