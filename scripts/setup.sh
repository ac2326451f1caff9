#!/usr/bin/env bash
# Installs the Debian 12 packages Vantle needs to build, test and run, when they are missing,
# and the further packages named on the command line (scripts/windows.sh names its own).
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev libxcb1-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils evilwm
  fonts-ipafont-gothic
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
