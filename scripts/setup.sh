#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those; safe to run again.
#   scripts/setup.sh        what the tests and benchmarks need too (the test command)
#   scripts/setup.sh play   what building and playing the game needs (the play command)
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
  librsvg2-bin fonts-dejavu-core
)
if [ "${1:-}" != play ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev sqlite3 sox dpkg-dev python3 clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
