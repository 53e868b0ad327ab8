#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the programs need and is not
# there yet. Quick when everything is present. Fails loudly, naming the package, when an install fails.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libncurses-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  tmux
  libtelnet-dev ser2net
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  xvfb xdotool x11-utils imagemagick
  console-setup-linux console-data
  dpkg-dev desktop-file-utils
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || echo "setup: apt-get update failed; trying the install anyway" >&2
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  for p in "${missing[@]}"; do
    $sudo apt-get install -y -qq --no-install-recommends "$p" >/dev/null ||
      { echo "setup: FAILED to install package '$p'" >&2; exit 1; }
  done
fi
