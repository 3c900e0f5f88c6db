#!/usr/bin/env bash
# Standard output that cannot be written (a full device, a closed handle): no crash, no
# hang, the run's own exit code. Standard output in a file: the report is in the file, as
# CR LF lines after the transcript.
#   redirected_output_test.sh PROGRAM.exe
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
exit_code_of() {  # input, redirection of standard output
  printf '%b' "$1" >"$work/in"
  eval "wine '$program' <'$work/in' $2" 2>/dev/null
  echo $?
}
for redirection in '>/dev/full' '>&-'; do
  for case in '1\n1\n0.5\n3\n\n:0' '1\nabc\n:106' '-710\n1\n1\n1\n:205'; do
    code=$(exit_code_of "${case%:*}" "$redirection" | tail -n 1)
    [ "$code" == "${case##*:}" ] || fail "'${case%:*}' $redirection: exit code $code, not ${case##*:}"
  done
done
code=$(exit_code_of '1\n32768\n' ">'$work/report.txt'")
[ "$code" == 201 ] || fail "exit code $code with the output in a file, not 201"
LC_ALL=C grep -qaPz ' aNach  = 32768\r\nRuntime error 201 at \$[0-9A-F]{8}\r\n' "$work/report.txt" ||
  fail "the report does not follow the transcript in the file"
[ "$(tail -c 4 "$work/report.txt" | od -An -c | tr -d ' ')" == '\r\n\r\n' ] || fail "the file does not end with the empty line"
[ $failures -eq 0 ] && echo "unwritable output keeps the exit code; the report goes into a file"
exit $failures
