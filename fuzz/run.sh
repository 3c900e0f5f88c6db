#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR for SECONDS seconds each (default 30), starting
# from its corpus in fuzz/corpus/<target>/. New inputs, logs and any crashing input go to
# fuzz/out/<target>/. Exits non-zero when a target finds a failure.
#
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -uo pipefail
build=$1
seconds=${2:-30}
root=$(cd "$(dirname "$0")" && pwd)
status=0
for target in parse_integer parse_real format_real line_input dialogue soft_arith; do
  binary=$build/fuzz/${target}_fuzz
  [ -x "$binary" ] || continue
  work=$root/out/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  log=$work/fuzz.log
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} runs in ${seconds} s, no failure"
  else
    echo "fuzz $target: FAILED (log: $log; inputs: $work/artifacts/)"
    grep -v '^#[0-9]' "$log" | tail -40
    status=1
  fi
done
exit $status
