#!/usr/bin/env bash
# Floods and huge files through the headless tools, each run timed with its peak
# memory: a Gerber layer of 1.9 million flashes (42 MB) calculated by kalvo_calc beside
# its conversion alone by kalvo_gbf, and projects of 290,000 objects of each kind, of
# 290,000 layers, of 290,000 artwork sections without a type and of 290,000 whose files
# are missing, loaded by kalvo_modeltool (or calculated by kalvo_calc). The files are
# made here (kalvo_flood_project) and removed at the end; nothing large is kept.
#
#   bench/floods.sh [build folder] [runs] [what ...]
#   what: gerber; a section name (PART COOL HAISENBOX HAISENMAT0 HAISENPHOTO POL
#         MAT0POL BEER ZETUEN), LAYER, UNTYPED or MISSING, loaded; or one of those
#         with "calc:" before it (calc:COOL), calculated. All loads and the Gerber
#         layer when none is given.
#
# With KALVO_BENCH_BEFORE naming the build folder of an older version, every case runs
# its tools too, on the same files, and prints its line first ("before", then "after").
#
# Prints, per case, min / median / max of the wall time and of the peak memory over the
# runs (and the processor seconds, user and system, which a loaded machine disturbs
# less), with the load of the machine before and after, and for the Gerber layer the
# ratio of the calculation's medians to the conversion's. Pinned to two cores, 2 and 3
# unless KALVO_BENCH_CPUS names others.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
runs=${2:-5}
shift 2 || shift $# || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(gerber PART COOL HAISENBOX HAISENMAT0 HAISENPHOTO POL MAT0POL BEER ZETUEN LAYER UNTYPED
  MISSING)
case $build in /*) ;; *) build=$PWD/$build ;; esac
before=${KALVO_BENCH_BEFORE:-}
case $before in /* | '') ;; *) before=$PWD/$before ;; esac
for tool in tools/kalvo_calc tools/kalvo_gbf tools/kalvo_modeltool bench/kalvo_flood_project; do
  [ -x "$build/$tool" ] || { echo "no $tool in $build" >&2; exit 1; }
done
for tool in tools/kalvo_calc tools/kalvo_gbf tools/kalvo_modeltool; do
  [ -z "$before" ] || [ -x "$before/$tool" ] || { echo "no $tool in $before" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/kalvo-floods-bench-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Runs the command `runs` times; prints min/median/max of seconds and of megabytes.
timed() {
  local name=$1
  shift
  local times=() peaks=() cpus=()
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$scratch/work"
    /usr/bin/time -f '%e %M %U %S' -o "$scratch/time" taskset -c "${KALVO_BENCH_CPUS:-2,3}" "$@" >/dev/null \
      2>"$scratch/said" || true
    # A run that failed has its exit on a line before the figures.
    read -r seconds kilobytes user system < <(tail -n 1 "$scratch/time")
    times+=("$seconds")
    cpus+=("$(echo "$user + $system" | bc)")
    peaks+=("$((kilobytes / 1024))")
  done
  local t c m
  t=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%s / %s / %s s", a[1], a[int((NR+1)/2)], a[NR]}')
  c=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%s / %s / %s s", a[1], a[int((NR+1)/2)], a[NR]}')
  m=$(printf '%s\n' "${peaks[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%s / %s / %s MB", a[1], a[int((NR+1)/2)], a[NR]}')
  printf '%-36s wall %-26s cpu %-26s peak %-26s lines said: %s\n' "$name" "$t" "$c" "$m" "$(wc -l <"$scratch/said")"
  median_wall=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  median_cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
}

# The Gerber layer: its conversion alone, then its calculation, with the tools of `tools`.
gerber() {
  local tools=$1 when=$2
  timed "${when}kalvo_gbf 1.9M flashes" "$tools/kalvo_gbf" gerber "$scratch/flashes_L1.gbr" "$scratch/flashes.gbf"
  local conversion_wall=$median_wall conversion_cpu=$median_cpu
  timed "${when}kalvo_calc 1.9M flashes" "$tools/kalvo_calc" "$scratch/flashes.kalvo" "$scratch/work"
  # The whole calculation against the conversion alone, by the medians.
  echo "${when}kalvo_calc / kalvo_gbf: wall $(echo "scale=2; $median_wall / $conversion_wall" | bc)x," \
    "cpu $(echo "scale=2; $median_cpu / $conversion_cpu" | bc)x"
}

# One case with the tools of `tools`.
run_case() {
  local what=$1 tools=$2 when=$3
  case $what in
    gerber) gerber "$tools" "$when" ;;
    calc:*) timed "${when}calc 290,000 ${what#calc:}" "$tools/kalvo_calc" "$scratch/${what#calc:}.kalvo" "$scratch/work" ;;
    *) timed "${when}load 290,000 $what" "$tools/kalvo_modeltool" dump "$scratch/$what.kalvo" ;;
  esac
}

echo "load before: $(uptime)"
for what in "${cases[@]}"; do
  case $what in
    gerber) "$build/bench/kalvo_flood_project" GERBER 1900000 "$scratch/flashes.kalvo" ;;
    *) "$build/bench/kalvo_flood_project" "${what#calc:}" 290000 "$scratch/${what#calc:}.kalvo" ;;
  esac
  if [ -n "$before" ]; then
    run_case "$what" "$before/tools" "before: "
    run_case "$what" "$build/tools" "after:  "
  else
    run_case "$what" "$build/tools" ""
  fi
  rm -f "$scratch"/*.kalvo "$scratch"/*.gbr "$scratch"/*.gbf
done
echo "load after: $(uptime)"
