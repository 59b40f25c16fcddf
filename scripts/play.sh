#!/usr/bin/env bash
# Builds the game and plays it in a window; without a display it runs the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/zorvik "$@"
