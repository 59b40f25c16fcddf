#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs each
# for SECONDS (default 60), starting from seeds taken from the shipped files.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 5   or   scripts/fuzz.sh 600 Template
# Targets: SaveRecord, ConfigTable, Template, Settings, DriverScript. A crash leaves its input
# as build/fuzz/crashes/<target>/crash-*, and the run exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(SaveRecord ConfigTable Template Settings DriverScript)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=build/fuzz
seeds() {   # the shipped files each target reads, copied into its corpus
  case "$1" in
    SaveRecord) echo fuzz/seeds/save/* ;;
    ConfigTable) echo assets/Config/*.json assets/ModifiedLine/*.json ;;
    Template) echo assets/UI/Prefabs/*.json assets/Model/*/*.json assets/Scene/*.json tests/fixtures/*/*.prefab.json ;;
    Settings) echo assets/settings.json fuzz/seeds/settings/* ;;
    DriverScript) echo fuzz/seeds/script/* ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for target in "${targets[@]}"; do
  corpus="$work/corpus/$target"
  crashes="$work/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  for seed in $(seeds "$target"); do
    [ -f "$seed" ] && cp -f "$seed" "$corpus/seed-$(basename "$seed")"
  done
  echo "fuzz: $target for ${seconds}s"
  if ! "$work/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" 2>"$work/fuzz_$target.log"; then
    echo "fuzz: $target FAILED (log: $work/fuzz_$target.log)"
    tail -40 "$work/fuzz_$target.log"
    failed=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$work/fuzz_$target.log" | tail -2 | sed "s/^/fuzz: $target: /"
  fi
done
exit $failed
