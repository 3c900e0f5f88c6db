#!/usr/bin/env bash
# A long campaign: every fuzz target listed in BUILD_DIR/fuzz/targets.txt runs RUNS
# executions in all (default 10^8), shared among CORES processes (default: every core),
# from its corpus in fuzz/corpus/<target>/ and what earlier campaigns added. Inputs, the
# processes' logs and any crashing input go to fuzz/out/long/<target>/; one line per
# target (executions, seconds, cores, findings) is printed and added to
# fuzz/out/long/summary.txt. Exits non-zero when a target finds a failure.
#
# Usage: fuzz/long.sh BUILD_DIR [RUNS] [CORES]
set -uo pipefail
build=$(cd "$1" && pwd)
runs=${2:-100000000}
cores=${3:-$(nproc)}
root=$(cd "$(dirname "$0")" && pwd)
list=$build/fuzz/targets.txt
[ -r "$list" ] || { echo "fuzz-long: no $list (configure with -DNEWTON_FUZZ=ON)" >&2; exit 2; }
per_process=$(((runs + cores - 1) / cores))
summary=$root/out/long/summary.txt
mkdir -p "$root/out/long"
status=0
while read -r name max_len options; do
  target=${name%_fuzz}
  binary=$build/fuzz/$name
  [ -x "$binary" ] || { echo "fuzz-long $target: not built" >&2; status=1; continue; }
  work=$root/out/long/$target
  mkdir -p "$work/corpus" "$work/artifacts" "$work/logs"
  rm -f "$work"/logs/fuzz-*.log
  limit=()
  [ "$max_len" != 0 ] && limit=(-max_len="$max_len")
  read -ra extra <<<"${options:-}"
  start=$(date +%s)
  # -jobs starts one process per job, each with its own fuzz-N.log in the current
  # directory; all of them share the corpus directory.
  (cd "$work/logs" && "$binary" -jobs="$cores" -workers="$cores" -runs="$per_process" \
     "${limit[@]}" "${extra[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/corpus/$target" \
     >"$work/logs/driver.log" 2>&1 </dev/null)
  seconds=$(($(date +%s) - start))
  executed=$(cat "$work"/logs/fuzz-*.log 2>/dev/null |
             sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n + 0}')
  findings=$(find "$work/artifacts" -type f | wc -l)
  failed=$(grep -l -E '^==[0-9]+==ERROR|^SUMMARY:|deadly signal|property failed' \
             "$work"/logs/fuzz-*.log 2>/dev/null | wc -l)
  line="$target: $executed executions in $seconds s on $cores processes, $findings findings"
  [ "$failed" -gt 0 ] && line="$line ($failed processes failed; logs: $work/logs/)"
  echo "fuzz-long $line"
  echo "$(date -u +%FT%TZ) $line" >>"$summary"
  if [ "$findings" -gt 0 ] || [ "$failed" -gt 0 ] || [ "$executed" -lt "$runs" ]; then status=1; fi
done <"$list"
exit $status
