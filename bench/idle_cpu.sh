#!/usr/bin/env bash
# The program's processor use while it shows a result and nothing changes, measured as
# a user runs it: the four-layer example on a virtual display with a window manager, a
# fresh home folder, the Result button clicked, then left alone. Two runs: with the
# smoke over hot parts (every part's limit lowered below its temperature) and with the
# smoke switched off. Each run waits SETTLE seconds after the click and then reads the
# process's processor time (user + system) over MEASURE seconds.
#
#   bench/idle_cpu.sh [build folder]          (default: build-rel)
#   SETTLE=30 MEASURE=20 LIMIT=25 bench/idle_cpu.sh build
#   PROJECT=tests/data/import/kicad_video/video.kalvo MESH=1.5 bench/idle_cpu.sh
#
# PROJECT is measured in a copy of its folder (its artwork files beside it), MESH sets the
# copy's mesh width in millimetres.
#
# Prints one line per run: "smoke_on: 12.3 % of one core". Needs xvfb-run, openbox and
# xdotool; the screenshot of each run goes to $OUT (default: a temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-rel}
settle=${SETTLE:-30}
measure=${MEASURE:-20}
limit=${LIMIT:-25}
project=${PROJECT:-examples/four_layer.kalvo}
mesh=${MESH:-}

if [[ -z "${KALVO_IDLE_INSIDE:-}" ]]; then
  exec env KALVO_IDLE_INSIDE=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi

out=${OUT:-$(mktemp -d)}
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 1

# Client pixels of the Result button in the main window at this screen size.
result_button=(715 62)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

run() {
  local name=$1 alert=$2
  local home work
  home=$(mktemp -d)
  work=$(mktemp -d)
  mkdir -p "$home/.config/Brenic"
  printf '[Software/BRENIC/Tools/kalvo]\nEndUserAgreement2=\n' >"$home/.config/Brenic/registry.conf"
  cp -r "$(dirname "$project")/." "$work/"
  local copy
  copy=$work/$(basename "$project")
  sed -E -e "s/(ParameterLIMITT += +)[0-9.eE+-]+/\1$limit/" -e "s/(DrawAlert += +)[0-9]+/\1$alert/" \
    ${mesh:+-e "s/(MeshWidth += +)[0-9.eE+-]+/\1$mesh/"} "$project" >"$copy"

  HOME=$home "$build/kalvo" /nosplash "$copy" >"$out/$name.log" 2>&1 &
  local pid=$!
  local window
  window=$(timeout 60 xdotool search --sync --name "KALVO Version2 - Build" | head -1)
  # A click while the board still loads does nothing: click until a calculation starts.
  local tries=0
  until grep -rqs "Start Kalvo Iteration 1" "$home" --include="*_log.txt"; do
    if ((tries++ % 40 == 0)); then
      ((tries < 400)) || { echo "$name: the calculation did not start" >&2; kill "$pid"; return 1; }
      xdotool mousemove --window "$window" "${result_button[@]}" click 1
    fi
    sleep 0.25
  done
  sleep "$settle"
  local before after
  before=$(ticks "$pid")
  sleep "$measure"
  after=$(ticks "$pid")
  import -window root "$out/$name.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$home" "$work"
  awk -v n="$name" -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$measure" \
    'BEGIN { printf "%s: %.1f %% of one core\n", n, 100 * t / hz / s }'
}

run smoke_on 1
run smoke_off 0
echo "screenshots: $out"
