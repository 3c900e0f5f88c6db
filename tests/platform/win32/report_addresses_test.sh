#!/usr/bin/env bash
# The report's addresses resolve with addr2line to the routines of the call chain (FUNC,
# NEWTON, the main routine, the start-up code), and are the same from run to run.
# Each address is looked up one byte lower: a return location may be the first byte after
# its routine (a call that does not return, last in the routine), and a fault location
# lies inside its routine either way. The debug information also describes inlined
# helpers: with -i the last name given is the routine that contains the address.
set -uo pipefail
program=$1
failures=0
check() {  # input, then the routines expected for line 1, line 2 and each trace line
  local input=$1; shift
  local output addresses names
  output=$(printf '%b' "$input" | wine "$program" 2>/dev/null)
  addresses=$(grep -oE '\$[0-9A-F]{8}' <<<"$output" | tr -d '$')
  names=()
  for a in $addresses; do
    names+=("$(i686-w64-mingw32-addr2line -f -i -e "$program" "$(printf '0x%X' $((0x$a - 1)))" |
               sed -n 'p;n' | tail -n 1)")
  done
  local expected=("$@")
  if [ ${#names[@]} -ne ${#expected[@]} ]; then
    echo "FAIL $input: ${#names[@]} addresses, ${#expected[@]} expected"; echo "$output"; failures=$((failures + 1)); return
  fi
  for i in "${!expected[@]}"; do
    if [[ ${names[$i]} != *"${expected[$i]}"* ]]; then
      echo "FAIL $input: address $i is in ${names[$i]}, not ${expected[$i]}"; failures=$((failures + 1))
    fi
  done
  local again
  again=$(printf '%b' "$input" | wine "$program" 2>/dev/null)
  [ "$again" == "$output" ] || { echo "FAIL $input: another run, other addresses"; failures=$((failures + 1)); }
}
check '1\nabc\n' Dialogue Dialogue RunMainRoutine
check '1\n1\n1\n11\n\n' Dialogue Dialogue RunMainRoutine
check '-710\n1\n1\n1\n\n' FUNC FUNC NEWTON Dialogue RunMainRoutine
check '-20000\n1\n1\n1\n\n' ExpExtended ExpExtended FUNC NEWTON Dialogue RunMainRoutine
# Faults inside the decimal conversion: 10^n beyond the format, and the scaling overflowing.
check '1e9863\n' Miss Miss ParseReal ReadNumber ReadReal Dialogue RunMainRoutine
check '1\n1\n-1e-9999\n' Miss Miss ParseReal ReadNumber ReadReal Dialogue RunMainRoutine
check '123456789012345678901234567890e4903\n' ParseReal ParseReal ReadNumber ReadReal Dialogue RunMainRoutine
[ $failures -eq 0 ] && echo "every address resolved to its routine"
exit $failures
