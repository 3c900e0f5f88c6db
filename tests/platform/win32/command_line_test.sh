#!/usr/bin/env bash
# newton-calc.exe's options under wine: --version, --help and /? print their text as CR LF
# lines and exit 0 before the dialogue starts; any other argument leaves the run as it is.
#   command_line_test.sh PROGRAM.exe VERSION-FILE
set -uo pipefail
program=$1
version=$(head -n 1 "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {  # arguments...; prints standard output, then "exit N"
  printf '1\n1\n0.5\n3\n\n' | wine "$program" "$@" 2>/dev/null
  echo "exit $?"
}
[ "$(run --version | od -An -c | tr -d ' \n')" == "$(printf 'newton-calc %s\r\nexit 0\n' "$version" | od -An -c | tr -d ' \n')" ] ||
  fail "--version: $(run --version)"
for help in --help '/?' 'x /?'; do
  # shellcheck disable=SC2086
  out=$(run $help)
  [[ $out == 'Usage: newton-calc [--help | /? | --version]'$'\r\n'* ]] || fail "$help: $out"
  [[ $out == *'README.txt beside newton-calc.exe'$'\r\nexit 0' ]] || fail "$help ends: $out"
  [[ $out == *'no other arguments'* ]] || fail "$help: $out"
done
plain=$(run)
[[ $plain == *$'\r\nexit 0' ]] || fail "a plain run: $plain"
for other in -h /h --versions /??; do
  [ "$(run "$other")" == "$plain" ] || fail "$other changed the run: $(run "$other")"
done
[ $failures -eq 0 ] && echo "--version, --help and /? print and exit 0; other arguments are ignored"
exit $failures
