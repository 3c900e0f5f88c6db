#!/usr/bin/env bash
# Runs every fuzz target listed in BUILD_DIR/fuzz/targets.txt for SECONDS seconds each
# (default 30), starting from its corpus in fuzz/corpus/<target>/, with the input limit
# and the options the list gives it. New inputs, logs and any crashing input go to
# fuzz/out/<target>/. Exits non-zero when a target finds a failure.
#
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -uo pipefail
build=$1
seconds=${2:-30}
root=$(cd "$(dirname "$0")" && pwd)
list=$build/fuzz/targets.txt
[ -r "$list" ] || { echo "fuzz: no $list (configure with -DNEWTON_FUZZ=ON)" >&2; exit 2; }
status=0
while read -r name max_len options; do
  target=${name%_fuzz}
  binary=$build/fuzz/$name
  [ -x "$binary" ] || continue
  work=$root/out/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  log=$work/fuzz.log
  limit=()
  [ "$max_len" != 0 ] && limit=(-max_len="$max_len")
  read -ra extra <<<"${options:-}"
  if "$binary" -max_total_time="$seconds" "${limit[@]}" "${extra[@]}" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
       "$work/corpus" "$root/corpus/$target" >"$log" 2>&1 </dev/null; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz $target: ${runs:-?} runs in ${seconds} s (${rate:-?}/s), no failure"
  else
    echo "fuzz $target: FAILED (log: $log; inputs: $work/artifacts/)"
    grep -v '^#[0-9]' "$log" | tail -40
    status=1
  fi
done <"$list"
exit $status
