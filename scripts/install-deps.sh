#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking, fuzzing and the
# virtual-display runs of KALVO need. Safe to run again: when everything is present it
# only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  libwxgtk3.2-dev wx3.2-headers libcairo2-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libgcab-dev gcab cabextract
  xvfb xauth openbox libx11-dev libxtst-dev xdotool imagemagick
  libgtest-dev libgmock-dev googletest libbenchmark-dev libeigen3-dev
  fonts-noto-cjk fonts-liberation2 locales
  clang clang-format libclang-rt-dev
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
