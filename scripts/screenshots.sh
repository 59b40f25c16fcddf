#!/usr/bin/env bash
# Makes the README's pictures again (home, a fight, the garage, a victory) through the automation
# driver: headless, on a throwaway first-run save, the clock fixed so that every run draws the same.
#   scripts/screenshots.sh [BINARY]     (default: build/play/zorvik, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/play/zorvik}"
if [ ! -x "$bin" ]; then
  cmake --preset play >/dev/null
  cmake --build --preset play
fi
out=docs/screenshots
mkdir -p "$out"
SDL_AUDIODRIVER=dummy "$bin" --headless --clock 1767225600 --utc-offset 0 --size 360x640 --script - <<EOF
frames 60
screenshot $out/home.png
tap UIHome/Refit/Btn_Refit
wait 1
screenshot $out/garage.png
tap UIRefitNew/Btn_Close
wait 1
tap UIHome/Dynamic/StartGame
drive right
wait 6
screenshot $out/fight.png
wait 40
screenshot $out/victory.png
EOF
ls -l "$out"
