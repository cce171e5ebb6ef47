#!/usr/bin/env bash
# Hostile inputs against an older build and the current one, side by side: every path
# a user or a setting may name that is no file to read (a pipe no one writes, a folder,
# /dev/zero, a link to it, a loop of links) where the programs read one (the project of
# kalvo_calc and of the window program, a Gerber file of kalvo_gbf, the CSV parts
# library the settings name, the IDF library file beside a board, a picture beside a
# project); a small PNG file of 20000 x 20000 pixels; reports named outside the
# report's own character set; links planted where a report writes; 290,000 artwork
# sections without a type.
#
#   bench/hostile_inputs_before_after.sh BEFORE_BUILD AFTER_BUILD [seconds [group ...]]
#   group: paths (named on the command line), settings (named by a setting or another
#   file), bomb (a PNG and GIFs whose frames decode huge), names (of reports), planted,
#   untyped, pictures (2,000 naming one missing image); all when none is given; and
#   start, not among them: the time and peak memory of the window program's start with
#   a CSV parts library of 200,000 rows and with none, three runs each.
#
# Each run has the time limit given (60 s by default: a run still going then is
# "hung") and an address space of at most 8 GB (KALVO_HOSTILE_MEMORY_MB), so that a
# reader without end stops there. The window program runs on a virtual display with a
# home folder of its own, its messages on standard error (the batch options' road).
# The verdict of each run is worked out here, from what the run did: its exit, what it
# said, the files it wrote and those it should have left alone (compared by checksum).
# Prints one row per fixture and program: the older build's run, then the current one's,
# each "ok" or "FAULT" with what it did: "vague" for a refusal that does not say why,
# "wrong" for one that calls the file missing, "no harm" for a run that did otherwise
# than refuse without harming anything.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
[ $# -ge 2 ] || { sed -n '2,22p' "$0" >&2; exit 2; }
source_dir=$PWD
limit=${3:-60}
groups=("${@:4}")
[ ${#groups[@]} -gt 0 ] || groups=(paths settings bomb names planted untyped pictures)
memory_mb=${KALVO_HOSTILE_MEMORY_MB:-8192}
builds=()
for build in "$1" "$2"; do
  case $build in /*) ;; *) build=$PWD/$build ;; esac
  for tool in kalvo tools/kalvo_calc tools/kalvo_gbf; do
    [ -x "$build/$tool" ] || { echo "no $tool in $build" >&2; exit 1; }
  done
  builds+=("$build")
done
flood=${2%/}/bench/kalvo_flood_project
case $flood in /*) ;; *) flood=$PWD/$flood ;; esac
[ -x "$flood" ] || { echo "no bench/kalvo_flood_project in $2 (configure it with -DKALVO_BUILD_BENCH=ON)" >&2; exit 1; }

scratch=$(mktemp -d /tmp/kalvo-hostile-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
runs=0

# ---------------------------------------------------------------------------------
# Running

# A home folder for the window program below `dir`: the agreement accepted, the work
# folder kept there, and the settings lines given after it.
make_home() {
  local dir=$1
  shift
  mkdir -p "$dir/home/.config/Brenic/KALVO2/kalvo" "$dir/work"
  printf '[Software/BRENIC/Tools/kalvo]\nEndUserAgreement2=\n' >"$dir/home/.config/Brenic/registry.conf"
  {
    printf '        WORKFOLDER           =  "%s/" \r\n        DELETE_AT_END2       =  1 \r\n' "$dir/work"
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } >"$dir/home/.config/Brenic/KALVO2/kalvo/kalvo.env"
}

# Runs a command in `dir` (made) within the limits; leaves there out, err, status,
# seconds and peak (MB). A window program (`window` set) runs on a virtual display
# with the home folder of `dir`.
attempt() {
  local dir=$1 window=$2
  shift 2
  mkdir -p "$dir"
  local command=(timeout -k 5 "$limit" prlimit --as=$((memory_mb << 20)) -- "$@")
  local status=0
  if [ "$window" = window ]; then
    [ -d "$dir/home" ] || make_home "$dir"
    (cd "$dir" && env -u XDG_CONFIG_HOME HOME="$dir/home" GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
      xvfb-run -a -s "-screen 0 1600x1200x24" /usr/bin/time -f '%e %M' -o "$dir/time" "${command[@]}" \
      </dev/null >"$dir/out" 2>"$dir/err") || status=$?
  else
    (cd "$dir" && /usr/bin/time -f '%e %M' -o "$dir/time" "${command[@]}" </dev/null >"$dir/out" 2>"$dir/err") ||
      status=$?
  fi
  echo "$status" >"$dir/status"
  local last
  last=$(tail -n 1 "$dir/time" 2>/dev/null)
  echo "${last%% *}" >"$dir/seconds"
  echo "$((${last##* } / 1024))" >"$dir/peak"
  runs=$((runs + 1))
}

status_of() { cat "$1/status"; }
# How the run ended: "hung", "crashed (signal N)" or "exit N", with its time and peak.
ending_of() {
  local dir=$1 status
  status=$(status_of "$dir")
  case $status in
    124 | 137) echo "hung: stopped after ${limit} s, peak $(cat "$dir/peak") MB" ;;
    *)
      if [ "$status" -gt 128 ]; then
        echo "crashed (signal $((status - 128))) after $(cat "$dir/seconds") s, peak $(cat "$dir/peak") MB"
      else
        echo "exit $status in $(cat "$dir/seconds") s, peak $(cat "$dir/peak") MB"
      fi
      ;;
  esac
}
ended() { local s; s=$(status_of "$1"); [ "$s" -ne 124 ] && [ "$s" -ne 137 ] && [ "$s" -le 128 ]; }
# The first line of what the run said holding `part`, else its first line, shortened.
said_line() {
  local dir=$1 part=$2 line=""
  [ -z "$part" ] || line=$(grep -F -m1 -- "$part" "$dir/err")
  [ -n "$line" ] || line=$(grep -v '^\s*$' "$dir/err" | grep -v -i 'xvfb\|xkbcomp\|^Gdk-\|^$' | head -n 1)
  [ -n "$line" ] || line="(said nothing)"
  line=${line//$scratch/…}
  [ ${#line} -le 110 ] || line="${line:0:107}..."
  echo "\"$line\""
}

# ---------------------------------------------------------------------------------
# Verdicts: each prints "ok: ..." or "FAULT: ..." for the run in `dir`.

# Whether the run said `reason` (an extended regular expression) outside the paths of
# this run, which name the fixture's kind.
said_reason() { sed "s|${scratch}[^ :]*||g" "$1/err" | grep -q -E -- "$2"; }

# Refused at once, not waited on nor read without end: exit not 0, the reason said.
# With `told` for `exit`, the run goes on past the file (a picture left out): any exit.
# A peak above `bound` MB (the program's own needs and some) is a file read on.
# "vague" is a refusal that does not say why, "wrong" one that calls the file missing.
refused_with() {
  local dir=$1 reason=$2 exit=${3:-refused} bound=${4:-400}
  local ending
  ending=$(ending_of "$dir")
  if ! ended "$dir"; then
    echo "FAULT: $ending"
  elif [ "$(cat "$dir/peak")" -ge "$bound" ]; then
    echo "FAULT: read on, $ending, $(said_line "$dir" "")"
  elif [ "$exit" = refused ] && [ "$(status_of "$dir")" -eq 0 ]; then
    echo "FAULT: $ending, $(said_line "$dir" "")"
  elif said_reason "$dir" "$reason"; then
    echo "ok: $ending, $(said_line "$dir" "")"
  elif said_reason "$dir" "There is no|does not exist|No such file"; then
    echo "wrong: called missing, $ending, $(said_line "$dir" "")"
  else
    echo "vague: not told why: $ending, $(said_line "$dir" "")"
  fi
}

# A start that reads nothing it was not asked for: it ends by itself, exit 0, small.
started() {
  local dir=$1 ending
  ending=$(ending_of "$dir")
  if ended "$dir" && [ "$(status_of "$dir")" -eq 0 ] && [ "$(cat "$dir/peak")" -lt 1024 ]; then
    echo "ok: $ending"
  else
    echo "FAULT: $ending, $(said_line "$dir" "CSV")"
  fi
}

# ---------------------------------------------------------------------------------
# Fixtures

# A row of the table; the first column padded by characters, not bytes.
row() {
  local LC_ALL=C.UTF-8
  local pad=$((46 - ${#1}))
  [ $pad -gt 0 ] || pad=1
  printf '%s%*s%-11s %-6s %s\n' "$1" $pad "" "$2" "$3" "$4"
}
# The two rows of a fixture: the older build's verdict, then the current one's.
pair() {
  row "$1" "$2" before "$3"
  row "" "" after "$4"
}

# Makes the thing `kind` at `path`: pipe, folder, zero (a link to /dev/zero) or loop.
plant() {
  local kind=$1 path=$2
  case $kind in
    pipe) mkfifo "$path" ;;
    folder) mkdir -p "$path" ;;
    zero) ln -s /dev/zero "$path" ;;
    loop) ln -s "$path" "$path" ;;
  esac
}
# What a refusal of each kind says (the system's words for a loop count too).
reason_of() {
  case $1 in
    pipe) echo "pipe \(FIFO\)" ;;
    folder) echo "is a folder|Is a directory" ;;
    zero | device) echo "is a device" ;;
    loop) echo "in a loop|Too many levels of symbolic links" ;;
  esac
}
name_of() {
  case $1 in
    pipe) echo "a pipe (FIFO)" ;;
    folder) echo "a folder" ;;
    device) echo "/dev/zero" ;;
    zero) echo "a link to /dev/zero" ;;
    loop) echo "a link to itself" ;;
  esac
}

# Paths given on the command line: the project and a Gerber file.
named_paths() {
  local kind
  for kind in pipe folder device zero loop; do
    local which=0
    for build in "${builds[@]}"; do
      local dir=$scratch/named-$kind-$which path
      mkdir -p "$dir"
      path=$dir/board.kalvo
      if [ $kind = device ]; then path=/dev/zero; else plant $kind "$path"; fi
      attempt "$dir/calc" plain "$build/tools/kalvo_calc" "$path" "$dir/calc/work"
      attempt "$dir/window" window "$build/kalvo" /nosplash /file "$path" /close
      local gerber=$dir/layer.gbr
      if [ $kind = device ]; then gerber=/dev/zero; else plant $kind "$gerber"; fi
      attempt "$dir/gbf" plain "$build/tools/kalvo_gbf" gerber "$gerber" "$dir/layer.gbf"
      which=$((which + 1))
    done
    local reason
    reason=$(reason_of $kind)
    for program in calc window gbf; do
      local what tool=kalvo_calc bound=100
      what="project: $(name_of $kind)"
      [ $program = window ] && tool=kalvo bound=400
      [ $program = gbf ] && what="Gerber file: $(name_of $kind)" && tool=kalvo_gbf
      pair "$what" $tool "$(refused_with "$scratch/named-$kind-0/$program" "$reason" refused $bound)" \
        "$(refused_with "$scratch/named-$kind-1/$program" "$reason" refused $bound)"
    done
  done
}

# Files a setting or another file names: the CSV parts library (read at the start by
# the older build, when its dialog shows by the current one), the IDF library file found
# beside a board, a picture named by a project.
named_by_others() {
  local kind
  for kind in pipe folder device zero loop; do
    local which=0
    for build in "${builds[@]}"; do
      local dir=$scratch/csv-$kind-$which library
      mkdir -p "$dir"
      library=$dir/parts.csv
      if [ $kind = device ]; then library=/dev/zero; else plant $kind "$library"; fi
      make_home "$dir/window" "CSVLIBPATH = $library"
      attempt "$dir/window" window "$build/kalvo" /nosplash /close
      which=$((which + 1))
    done
    pair "CSV library setting: $(name_of $kind)" kalvo "$(started "$scratch/csv-$kind-0/window")" \
      "$(started "$scratch/csv-$kind-1/window")"
  done
  for kind in pipe folder zero loop; do
    local which=0
    for build in "${builds[@]}"; do
      local dir=$scratch/idf-$kind-$which
      mkdir -p "$dir"
      cp tests/data/import/idf/video_idf.emn "$dir/"
      plant $kind "$dir/video_idf.emp"
      attempt "$dir/window" window "$build/kalvo" /nosplash /idf "$dir/video_idf.emn" /close
      dir=$scratch/picture-$kind-$which
      mkdir -p "$dir"
      picture_project "$dir/board.kalvo" picture.png
      plant $kind "$dir/picture.png"
      attempt "$dir/window" window "$build/kalvo" /nosplash /file "$dir/board.kalvo" /close
      which=$((which + 1))
    done
    local reason
    reason=$(reason_of $kind)
    pair "IDF library beside the board: $(name_of $kind)" kalvo \
      "$(refused_with "$scratch/idf-$kind-0/window" "$reason")" "$(refused_with "$scratch/idf-$kind-1/window" "$reason")"
    pair "picture of a project: $(name_of $kind)" kalvo \
      "$(refused_with "$scratch/picture-$kind-0/window" "$reason" told)" \
      "$(refused_with "$scratch/picture-$kind-1/window" "$reason" told)"
  done
}

# A project of one layer holding one picture object that names `image` beside it.
picture_project() {
  local project=$1 image=$2
  "$flood" HAISENPHOTO 1 "$project" || { echo "cannot make $project" >&2; exit 1; }
  # The object is saved without an image: give it one, as a line of its section.
  perl -0pi -e 's/(\[HAISENPHOTO\]\r\n)/$1        ImageName            =  '"$image"'\r\n/' "$project"
  grep -q "ImageName *=  $image" "$project" || { echo "no picture line in $project" >&2; exit 1; }
}

# A PNG file of 48 kB that decodes to 20000 x 20000 pixels, named by a project.
bomb_verdict() {
  local dir=$1 ending
  ending=$(ending_of "$dir")
  if ! ended "$dir"; then
    echo "FAULT: $ending"
  elif grep -q -F "20000 x 20000" "$dir/err" && [ "$(cat "$dir/peak")" -lt 1024 ]; then
    echo "ok: refused before decoding, $ending, $(said_line "$dir" "20000 x 20000")"
  else
    echo "FAULT: decoded, $ending, $(said_line "$dir" "20000")"
  fi
}
bomb() {
  local which=0
  for build in "${builds[@]}"; do
    local dir=$scratch/bomb-$which
    mkdir -p "$dir"
    cp tests/data/pictures/bomb_20000.png "$dir/bomb.png"
    picture_project "$dir/board.kalvo" bomb.png
    attempt "$dir/window" window "$build/kalvo" /nosplash /file "$dir/board.kalvo" /close
    which=$((which + 1))
  done
  pair "picture: a 48 kB PNG of 20000 x 20000 pixels" kalvo "$(bomb_verdict "$scratch/bomb-0/window")" \
    "$(bomb_verdict "$scratch/bomb-1/window")"
  gif_bombs
}

# A GIF file of a 1 x 1 screen and two colours, with one frame of each size given
# ("WxH"), each frame's data the one pixel of the smallest GIF: a decoder makes every
# frame as large as its own descriptor says.
gif_of_frames() {
  byte() { printf "\\x$(printf %02x "$1")"; }
  printf 'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff'
  local frame w h
  for frame in "$@"; do
    w=${frame%x*} h=${frame#*x}
    printf '\x2c\x00\x00\x00\x00'
    byte $((w & 255)); byte $((w >> 8)); byte $((h & 255)); byte $((h >> 8))
    printf '\x00\x02\x02\x44\x01\x00'
  done
  printf '\x3b'
}
# A GIF named by a project: refused from its frame's header (said with `figures`), or
# taken within 5 s and 300 MB.
gif_verdict() {
  local dir=$1 figures=$2 ending
  ending=$(ending_of "$dir")
  if ! ended "$dir"; then
    echo "FAULT: $ending"
  elif [ "$(cat "$dir/peak")" -ge 300 ] || [ "$(cat "$dir/seconds" | cut -d. -f1)" -ge 5 ]; then
    echo "FAULT: decoded, $ending, $(said_line "$dir" "$figures")"
  elif grep -q -F "$figures" "$dir/err"; then
    echo "ok: refused before decoding, $ending, $(said_line "$dir" "$figures")"
  else
    echo "ok: taken, $ending, $(said_line "$dir" "gif")"
  fi
}
gif_bombs() {
  local name frames which
  for name in frame65535 frame16000 frames100; do
    case $name in
      frame65535) frames=(65535x65535) ;;
      frame16000) frames=(16000x16000) ;;
      frames100) frames=(); for ((k = 0; k < 100; ++k)); do frames+=(8000x8000); done ;;
    esac
    which=0
    for build in "${builds[@]}"; do
      local dir=$scratch/gif-$name-$which
      mkdir -p "$dir"
      gif_of_frames "${frames[@]}" >"$dir/bomb.gif"
      picture_project "$dir/board.kalvo" bomb.gif
      attempt "$dir/window" window "$build/kalvo" /nosplash /file "$dir/board.kalvo" /bmp "$dir/board.bmp" /close
      which=$((which + 1))
    done
    local what figures
    case $name in
      frame65535) what="a 35-byte GIF whose frame is 65535 x 65535" figures="65535 x 65535" ;;
      frame16000) what="a GIF whose frame is 16000 x 16000" figures="16000 x 16000" ;;
      frames100) what="a GIF of 100 frames of 8000 x 8000" figures="8000 x 8000" ;;
    esac
    pair "picture: $what" kalvo "$(gif_verdict "$scratch/gif-$name-0/window" "$figures")" \
      "$(gif_verdict "$scratch/gif-$name-1/window" "$figures")"
  done
}

# 2,000 pictures naming one image that is not there: said once, not 2,000 times.
missing_pictures() {
  local which=0
  for build in "${builds[@]}"; do
    local dir=$scratch/pictures-$which
    mkdir -p "$dir"
    "$flood" HAISENPHOTO 2000 "$dir/board.kalvo" || { echo "cannot make $dir/board.kalvo" >&2; exit 1; }
    perl -0pi -e 's/(\[HAISENPHOTO\]\r\n)/$1        ImageName            =  missing.png\r\n/g' "$dir/board.kalvo"
    attempt "$dir/window" window "$build/kalvo" /nosplash /file "$dir/board.kalvo" /bmp "$dir/board.bmp" /close
    which=$((which + 1))
  done
  local verdicts=() k
  for k in 0 1; do
    local run=$scratch/pictures-$k/window lines
    lines=$(grep -c -F missing.png "$run/err")
    if ! ended "$run"; then
      verdicts+=("FAULT: $(ending_of "$run")")
    elif [ "$lines" -le 1 ]; then
      verdicts+=("ok: $(ending_of "$run"), $lines line(s): $(said_line "$run" missing.png)")
    else
      verdicts+=("FAULT: $(ending_of "$run"), $lines lines naming the image")
    fi
  done
  pair "2,000 pictures naming one missing image" kalvo "${verdicts[0]}" "${verdicts[1]}"
}

# The picture links of a report, decoded as a browser decodes them: the HTML character
# references first, then the percent escapes of the address.
picture_links() {
  grep -o 'src="[^"]*"' "$1" | sed 's/^src="//; s/"$//' |
    perl -pe 's/&quot;/"/g; s/&#39;/\x27/g; s/&#x27;/\x27/g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/&/g;
              s/%([0-9A-Fa-f]{2})/chr hex $1/ge'
}

# Whether each picture link of the report `title` written below `dir`/out reaches a
# picture written there.
report_verdict() {
  local dir=$1 title=$2 ending
  local report=$dir/out/$title.html
  ending=$(ending_of "$dir/window")
  if ! ended "$dir/window"; then
    echo "FAULT: $ending"
    return
  fi
  if [ ! -f "$report" ]; then
    echo "FAULT: no report written, $ending, $(said_line "$dir/window" "report")"
    return
  fi
  local links=0 reached=0 missing="" link written
  while IFS= read -r link; do
    links=$((links + 1))
    if [ -f "$dir/out/$link" ]; then reached=$((reached + 1)); elif [ -z "$missing" ]; then missing=$link; fi
  done < <(picture_links "$report")
  written=$(cd "$dir/out" && find IMG -type f | sort | head -n 1)
  if [ "$links" -gt 0 ] && [ "$reached" -eq "$links" ]; then
    echo "ok: $ending, all $links picture links reach a picture written, e.g. \"$written\""
  else
    echo "FAULT: $ending, $reached of $links picture links reach a picture: a link names \"$missing\"," \
      "the pictures were written as \"$written\""
  fi
}

# Reports named outside the report's own character set (CP932) and with characters an
# address or a page must escape: each link of the report must reach a picture written.
report_names() {
  local names=("Wärme Bericht" "基板 #1 100%" "Ωmega€" 'a"b' "x'<y>&z")
  local n=0
  for title in "${names[@]}"; do
    local which=0
    for build in "${builds[@]}"; do
      local dir=$scratch/name-$n-$which
      mkdir -p "$dir/out"
      attempt "$dir/window" window "$build/kalvo" /nosplash /file "$source_dir/examples/one_part.kalvo" \
        /html "$dir/out/$title.html" /close
      which=$((which + 1))
    done
    pair "report named \"$title\"" kalvo "$(report_verdict "$scratch/name-$n-0" "$title")" \
      "$(report_verdict "$scratch/name-$n-1" "$title")"
    n=$((n + 1))
  done
}

# Checksums of every file below a folder, with their names, as one checksum.
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum) | sha256sum | cut -c1-16; }

# What a report written in `dir`/out did to the folder a link planted at `planted`
# leads to, `dir`/elsewhere, whose checksum was taken before the run.
planted_verdict() {
  local dir=$1 planted=$2 ending harm=()
  ending=$(ending_of "$dir/window")
  if [ "$(sums "$dir/elsewhere")" != "$(cat "$dir/before.sum")" ]; then
    local files
    files=$(find "$dir/elsewhere" -type f | wc -l)
    [ "$(cat "$dir/elsewhere/precious.txt" 2>/dev/null)" = "keep me" ] ||
      harm+=("the link's target precious.txt overwritten (now $(stat -c %s "$dir/elsewhere/precious.txt" 2>/dev/null || echo 0) bytes)")
    [ "$files" -le 1 ] || harm+=("$((files - 1)) files written into the folder the link leads to")
  fi
  if ! ended "$dir/window"; then
    echo "FAULT: $ending"
  elif [ ${#harm[@]} -gt 0 ]; then
    echo "FAULT: $ending, $(IFS=';'; echo "${harm[*]}")"
  elif [ ! -L "$dir/out/$planted" ]; then
    # Replacing the link is no write through it: what it led to is as it was.
    echo "no harm: the link replaced by the report's own, its target untouched, $ending"
  elif [ "$(status_of "$dir/window")" -eq 0 ]; then
    echo "ok: nothing written through the link, $ending"
  else
    echo "ok: target untouched, $ending, $(said_line "$dir/window" "link")"
  fi
}

# Links planted where a report writes: the project copy, the report, the pictures'
# folder and the report's own pictures' folder. What they lead to must stay as it was.
planted_links() {
  local cases=("project copy REPORT.kalvo:REPORT.kalvo:file" "report REPORT.html:REPORT.html:file"
    "pictures folder IMG:IMG:folder" "own pictures folder IMG/REPORT:IMG/REPORT:folder")
  local n=0
  for c in "${cases[@]}"; do
    local label=${c%%:*} rest=${c#*:}
    local planted=${rest%%:*} shape=${rest#*:}
    local which=0
    for build in "${builds[@]}"; do
      local dir=$scratch/planted-$n-$which
      mkdir -p "$dir/out/IMG" "$dir/elsewhere"
      printf 'keep me\n' >"$dir/elsewhere/precious.txt"
      [ "$planted" != IMG ] || rmdir "$dir/out/IMG"
      if [ "$shape" = folder ]; then
        ln -s "$dir/elsewhere" "$dir/out/$planted"
      else
        ln -s "$dir/elsewhere/precious.txt" "$dir/out/$planted"
      fi
      sums "$dir/elsewhere" >"$dir/before.sum"
      attempt "$dir/window" window "$build/kalvo" /nosplash /file "$source_dir/examples/one_part.kalvo" \
        /html "$dir/out/REPORT.html" /close
      which=$((which + 1))
    done
    pair "planted link: $label" kalvo "$(planted_verdict "$scratch/planted-$n-0" "$planted")" \
      "$(planted_verdict "$scratch/planted-$n-1" "$planted")"
    n=$((n + 1))
  done
}

# What a run said of 290,000 sections without a type: a few lines, not one a section.
untyped_verdict() {
  local run=$1 ending lines
  ending=$(ending_of "$run")
  lines=$(grep -c "neither wiring" "$run/err")
  if ! ended "$run"; then
    echo "FAULT: $ending, $lines lines about a missing type said by then"
  elif [ "$lines" -le 10 ]; then
    echo "ok: $ending, $lines line(s) about a missing type: $(said_line "$run" "neither wiring")"
  else
    echo "FAULT: $ending, $lines lines about a missing type"
  fi
}

# 290,000 artwork sections without a type, read by both programs.
untyped() {
  local dir=$scratch/untyped
  mkdir -p "$dir"
  "$flood" UNTYPED 290000 "$dir/untyped.kalvo" || { echo "cannot make the untyped project" >&2; exit 1; }
  local which=0
  for build in "${builds[@]}"; do
    attempt "$dir/calc-$which" plain "$build/tools/kalvo_calc" "$dir/untyped.kalvo" "$dir/calc-$which/work"
    attempt "$dir/window-$which" window "$build/kalvo" /nosplash /file "$dir/untyped.kalvo" /close
    which=$((which + 1))
  done
  pair "290,000 artwork sections without a type" kalvo_calc "$(untyped_verdict "$dir/calc-0")" \
    "$(untyped_verdict "$dir/calc-1")"
  pair "" kalvo "$(untyped_verdict "$dir/window-0")" "$(untyped_verdict "$dir/window-1")"
}

echo "before: ${builds[0]} ($(git -C "${builds[0]}" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "after:  ${builds[1]} ($(git -C "${builds[1]}" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "limit ${limit} s and ${memory_mb} MB of address space a run; load: $(uptime | sed 's/.*average: //')"
row fixture program build verdict
# The start of the window program (started and closed at once) with a CSV library of
# 200,000 rows in the settings, and with none: min / median / max of three runs.
start_times() {
  local dir=$scratch/start
  mkdir -p "$dir"
  awk 'BEGIN {
    printf "partname,reference,maker,package,x,y,z,thermal_conductivity,theta_jc,theta_jb\r\n"
    for (r = 0; r < 200000; ++r) printf "PART-%d,U,MAKER%d,\"QFP,%d\",5.2,5.2,1.4,12.5,20,8\r\n", r, r % 17, r % 40
  }' >"$dir/parts.csv"
  local which=0 library
  for build in "${builds[@]}"; do
    for library in none "$dir/parts.csv"; do
      local seconds=() peaks=() k
      for k in 1 2 3; do
        local run
        run=$dir/$which-$(basename "$library")-$k
        if [ "$library" = none ]; then make_home "$run"; else make_home "$run" "CSVLIBPATH = $library"; fi
        attempt "$run" window "$build/kalvo" /nosplash /close
        ended "$run" || echo "$(ending_of "$run")" >&2
        seconds+=("$(cat "$run/seconds")")
        peaks+=("$(cat "$run/peak")")
      done
      local t m what="no CSV library"
      [ "$library" = none ] || what="CSV library of 200,000 rows ($(($(stat -c %s "$library") >> 20)) MB)"
      t=$(printf '%s\n' "${seconds[@]}" | sort -g | paste -sd/ | sed 's|/| / |g')
      m=$(printf '%s\n' "${peaks[@]}" | sort -g | paste -sd/ | sed 's|/| / |g')
      row "start, $what" kalvo "$([ $which = 0 ] && echo before || echo after)" "wall $t s, peak $m MB"
    done
    which=$((which + 1))
  done
}

for group in "${groups[@]}"; do
  case $group in
    paths) named_paths ;;
    settings) named_by_others ;;
    bomb) bomb ;;
    names) report_names ;;
    planted) planted_links ;;
    untyped) untyped ;;
    pictures) missing_pictures ;;
    start) start_times ;;
    *) echo "no group $group" >&2; exit 2 ;;
  esac
done
echo "$runs runs; load: $(uptime | sed 's/.*average: //')"
