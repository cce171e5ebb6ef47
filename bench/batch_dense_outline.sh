#!/usr/bin/env bash
# The whole batch road of an IDF board whose outline is a fine circle: the import, the
# four pictures with two calculations, and the project copies and undo snapshots made
# on the way, timed for outlines of 10,000 and 300,000 points (or the counts given).
# The second should take at most three times the first plus three seconds.
#
#   bench/batch_dense_outline.sh [build folder] [points ...]
#
# Runs the program on a virtual display when there is none, with a home folder of its
# own below a temporary folder, so that nothing of the user's settings is read or
# changed. Prints the wall time and the peak memory of each run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-rel}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 300000)
case $build in /*) program=$build/kalvo ;; *) program=$PWD/$build/kalvo ;; esac
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

scratch=$(mktemp -d /tmp/kalvo-batch-bench-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# A board outline of `points` points (a circle of 200 mm with a notch, as fine arcs
# make it, and a square cut-out) with two placed parts, and their library file.
make_board() {
  local points=$1 board=$2 library=$3
  awk -v n="$points" 'BEGIN {
    printf ".HEADER\nBOARD_FILE 3.0 \"bench\" 2020/01/01.00:00:00 1\n\"bench\" MM\n.END_HEADER\n"
    printf ".BOARD_OUTLINE UNOWNED\n1.6\n"
    for (i = 0; i <= n; ++i) {
      k = i % n; a = 2 * 3.14159265358979323846 * k / n
      r = (k > n / 100 && k < n / 50) ? 90 : 100
      printf "0 %.6f %.6f 0\n", 100 + r * cos(a), 100 + r * sin(a)
    }
    printf "1 60 60 0\n1 80 60 0\n1 80 80 0\n1 60 80 0\n1 60 60 0\n.END_BOARD_OUTLINE\n"
    printf ".PLACEMENT\n\"PKG\" \"PN\" U1\n100.000 100.000 0.000 0 TOP ECAD\n"
    printf "\"PKG\" \"PN\" U2\n130.000 90.000 0.000 90 BOTTOM ECAD\n.END_PLACEMENT\n"
  }' >"$board"
  printf '.HEADER\nLIBRARY_FILE 3.0 "bench" 2020/01/01.00:00:00 1\n.END_HEADER\n.ELECTRICAL\n"PKG" "PN" MM 1.0\n0 -5 -3 0\n0 5 -3 0\n0 5 3 0\n0 -5 3 0\n0 -5 -3 0\nPROP POWER 1.0\n.END_ELECTRICAL\n' >"$library"
}

for points in "${counts[@]}"; do
  run=$scratch/$points
  home=$run/home
  work=$run/work
  mkdir -p "$home/.config/Brenic/KALVO2/kalvo" "$work"
  printf '[Software/BRENIC/Tools/kalvo]\nEndUserAgreement2=\n' >"$home/.config/Brenic/registry.conf"
  printf '        WORKFOLDER           =  "%s/" \r\n        DELETE_AT_END2       =  0 \r\n' "$work" \
    >"$home/.config/Brenic/KALVO2/kalvo/kalvo.env"
  make_board "$points" "$run/board.emn" "$run/board.emp"
  command=("$program" /nosplash /idf "$run/board.emn" /bmp "$run/board.bmp" /close)
  if [ -z "${DISPLAY:-}" ]; then command=(xvfb-run -a -s "-screen 0 1600x1200x24" "${command[@]}"); fi
  start=$(date +%s.%N)
  status=0
  (cd "$run" && env -u XDG_CONFIG_HOME HOME="$home" GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
     /usr/bin/time -f '%M' -o "$run/peak.txt" timeout 600 "${command[@]}" >"$run/out.txt" 2>"$run/err.txt") ||
    status=$?
  end=$(date +%s.%N)
  # The peak is that of the program when it runs directly, of xvfb-run's largest child
  # otherwise (the program is by far the largest).
  printf '%7d points: %6.1f s, peak %s MB, status %d\n' "$points" "$(echo "$end - $start" | bc)" \
    "$(( $(tail -n 1 "$run/peak.txt") / 1024 ))" "$status"
  [ "$status" -eq 0 ] || sed 's/^/    /' "$run/err.txt" | head -n 20
done
