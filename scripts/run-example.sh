#!/usr/bin/env bash
# Builds KALVO, computes the bundled example board and draws its result picture.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=${KALVO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target kalvo_calc kalvo

# The calculation of the four-layer example board; its solver files stay in out/.
mkdir -p out/four_layer
"$build/tools/kalvo_calc" examples/four_layer.kalvo "$PWD/out/four_layer"

# The result picture and the HTML report: the program itself in batch mode, on a
# virtual display when there is none. It runs with a home folder of its own below out/, where the terms of
# use count as accepted and the work folder is out/four_layer_batch/, so that nothing
# of the user's own settings is read or changed.
out=$PWD/out
home=$out/batch_home
work=$out/four_layer_batch
picture=$out/four_layer.bmp
report=$out/report/four_layer.html
rm -rf "$home" "$work" "$picture" "$out/report"
mkdir -p "$out/report"
mkdir -p "$home/.config/Brenic/KALVO2/kalvo" "$work"
printf '[Software/BRENIC/Tools/kalvo]\nEndUserAgreement2=\n' >"$home/.config/Brenic/registry.conf"
printf '        WORKFOLDER           =  "%s/" \r\n        DELETE_AT_END2       =  0 \r\n' "$work" \
  >"$home/.config/Brenic/KALVO2/kalvo/kalvo.env"
run=("$build/kalvo" /nosplash /file "$PWD/examples/four_layer.kalvo" /width 1200 /height 900
     /bmp "$picture" /html "$report" /close)
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1600x1200x24" "${run[@]}"); fi
env -u XDG_CONFIG_HOME HOME="$home" GDK_BACKEND=x11 NO_AT_BRIDGE=1 timeout 120 "${run[@]}"

# A PNG beside it for viewing, when ImageMagick or Python is at hand.
shown=$picture
png=${picture%.bmp}.png
if { command -v convert >/dev/null 2>&1 && convert "$picture" "$png" 2>/dev/null; } ||
   { command -v python3 >/dev/null 2>&1 && python3 scripts/bmp_to_png.py "$picture" "$png"; }; then
  shown=$png
fi
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
echo "result picture: $shown"
echo "  (upper half: the first and the last layer; lower half: their surface temperatures)"
echo "report: $report (its pictures in $out/report/IMG/four_layer/, the project saved beside it)"
echo "calculation of the picture: $folder (solver listing four_layer_02.lst, run log four_layer_log.txt)"
