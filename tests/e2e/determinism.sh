#!/usr/bin/env bash
# The same seed and inputs give the same game: two processes each play a short seeded autoplay and
# then a driver script on the same save, and print the same bytes and the same screenshot.
set -u
. "$(dirname "$0")/setup.bash"
game() { "$zorvik" --headless --assets "$assets" --setting time_server= --seed 9 --utc-offset 0 "$@"; }

cat > "$work/after.txt" <<'SCRIPT'
frames 10
dump save
tap UIHome/Dynamic/StartGame
wait 4
drive left
wait 2
drive right
wait 4
dump fight
dump screens
screenshot shot.png
dump analytics
SCRIPT

for run in one two; do
  mkdir -p "$work/$run"
  # The summary's wall seconds differ from run to run; the gate lines may not.
  (cd "$work/$run" && game --data-dir data --clock 1767225600 --autoplay 2 > autoplay.txt 2> err.txt) \
    || fail "autoplay $run exited $?: $(cat "$work/$run/err.txt")"
  grep '^gate ' "$work/$run/autoplay.txt" > "$work/$run/gates.txt"
  (cd "$work/$run" && game --data-dir data --clock 1767300000 --script "$work/after.txt" > out.txt 2> err.txt) \
    || fail "script $run exited $?: $(cat "$work/$run/err.txt")"
done
[ "$(wc -l < "$work/one/gates.txt")" -eq 2 ] || fail "expected two gate lines: $(cat "$work/one/autoplay.txt")"
grep -q '^fight {' "$work/one/out.txt" || fail "no fight dump: $(cat "$work/one/out.txt")"
cmp -s "$work/one/gates.txt" "$work/two/gates.txt" || fail "the gates went otherwise: $(diff "$work/one/gates.txt" "$work/two/gates.txt")"
cmp -s "$work/one/out.txt" "$work/two/out.txt" || fail "the dumps differ: $(diff "$work/one/out.txt" "$work/two/out.txt" | head -c 600)"
cmp -s "$work/one/shot.png" "$work/two/shot.png" || fail "the screenshots differ"
echo "ok"
