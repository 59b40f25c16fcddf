#!/usr/bin/env bash
# Builds the game alone (no tests, no benchmarks) and plays it in a window; without a display it
# runs the headless demo on a throwaway save instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play
exec build/play/zorvik "$@"
