#!/usr/bin/env bash
# The recalculation's speed on threads, in rounds that each run, one process after the
# other and pinned to the same processors: the memory stream on 1 and 4 threads, the
# recalculation at 320 um on 1 and on 4 threads, and at 740 um on 4 threads. On a shared
# machine all of these move within minutes, so each round keeps the 1-thread and 4-thread
# runs next to each other and prints the load average beside them; the summary gives
# min / median / max of every column and in how many rounds both 320 um goals held.
#
#   bench/recalculation_rounds.sh [rounds] [benchmark binary]
#   CORES=0-3 bench/recalculation_rounds.sh 8 build-bench/bench/kalvo_bench
#
# Defaults: 8 rounds, build-rel/bench/kalvo_bench, CORES=4-7. The goals are those of a
# recalculation of about 10^6 cells: 4 threads at most GOAL_SECONDS (3) and at least
# GOAL_RATIO (2.5) times faster than 1 thread in the same round.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-8}
binary=${2:-build-rel/bench/kalvo_bench}
cores=${CORES:-4-7}
goal_seconds=${GOAL_SECONDS:-3}
goal_ratio=${GOAL_RATIO:-2.5}
[[ -x "$binary" ]] || { echo "no benchmark binary at $binary (build with -DKALVO_BUILD_BENCH=ON)" >&2; exit 1; }

# One benchmark in its own process; prints column `column` of its CSV row, times in seconds.
measure() {
  local filter=$1 column=$2
  taskset -c "$cores" "$binary" --benchmark_filter="^${filter}\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v c="$column" '/^"BM_/ {
      value = $c; unit = $5; gsub(/"/, "", unit)
      if (c == 3 && unit == "ms") value /= 1000
      if (c == 3 && unit == "us") value /= 1e6
      printf "%.3f", value }'
}

table=$(mktemp)
trap 'rm -f "$table"' EXIT
printf "%-5s %5s %8s %8s %6s %7s %7s %6s %7s\n" round load stream1 stream4 sratio 320_1T 320_4T ratio 740_4T
for round in $(seq 1 "$rounds"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  stream1=$(measure "BM_MemoryStream/threads:1/iterations:3/manual_time" 6)
  stream4=$(measure "BM_MemoryStream/threads:4/iterations:3/manual_time" 6)
  one=$(measure "BM_Recalculation/mesh_um:320/threads:1/iterations:1" 3)
  four=$(measure "BM_Recalculation/mesh_um:320/threads:4/iterations:1" 3)
  coarse=$(measure "BM_Recalculation/mesh_um:740/threads:4/iterations:2" 3)
  for figure in "$stream1" "$stream4" "$one" "$four" "$coarse"; do
    [[ -n "$figure" ]] || { echo "a benchmark of round $round gave no figure: does $binary hold BM_MemoryStream and BM_Recalculation?" >&2; exit 1; }
  done
  awk -v r="$round" -v l="$load" -v s1="$stream1" -v s4="$stream4" -v a="$one" -v b="$four" -v c="$coarse" 'BEGIN {
    printf "%-5d %5.2f %8.1f %8.1f %6.2f %7.3f %7.3f %6.2f %7.3f\n", r, l, s1 / 1e9, s4 / 1e9, s4 / s1, a, b, a / b, c }' |
    tee -a "$table"
done

# min / median / max of columns 2.. of the table, then the rounds that met both goals.
awk -v goal_s="$goal_seconds" -v goal_r="$goal_ratio" '
  { for (c = 2; c <= NF; ++c) value[c, NR] = $c
    # The ratio from the two times, not from its printed rounding (2.497 shows as 2.50).
    if ($7 <= goal_s && $6 >= goal_r * $7) ++met }
  END {
    split("load stream1 stream4 sratio 320_1T 320_4T ratio 740_4T", name, " ")
    for (c = 2; c <= NF; ++c) {
      n = 0
      for (r = 1; r <= NR; ++r) v[++n] = value[c, r]
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%-8s min %8.3f  median %8.3f  max %8.3f\n", name[c - 1], v[1], median, v[n]
    }
    printf "320 um on 4 threads within %s s and at least %sx 1 thread: %d of %d rounds\n", goal_s, goal_r, met, NR
  }' "$table"
