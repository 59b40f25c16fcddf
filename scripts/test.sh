#!/usr/bin/env bash
# Checks the generated assets against their generators, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The committed generated assets must be what their generators write.
tools/generate.sh --check
# Every include names its layer, and the runtime never includes the game.
if grep -rnP '#include "(?!runtime/|game/)' src || grep -rn '#include "game/' src/runtime; then
    echo "test.sh: an include above does not name its layer, or the runtime includes the game" >&2
    exit 1
fi
cmake --preset asan >/dev/null
cmake --build --preset asan
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset asan "$@"
# Each fuzz target for a few seconds, from the shipped seeds (scripts/fuzz.sh runs them longer).
scripts/fuzz.sh "${ZORVIK_FUZZ_SECONDS:-5}"
