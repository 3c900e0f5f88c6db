#!/usr/bin/env bash
# Runs a Windows test program under wine on a pseudo-terminal, where wine gives it a real
# console (its terminal console) instead of none; every test must run, none may skip.
#   on_terminal_test.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
command=$(printf '%q ' wine "$@")
script -qfec "$command >$(printf '%q' "$log") 2>&1" /dev/null </dev/null >/dev/null 2>&1
status=$?
cat "$log"
if grep -q 'SKIPPED' "$log"; then echo "FAIL: a test was skipped: no console"; exit 1; fi
exit $status
