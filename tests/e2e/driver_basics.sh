#!/usr/bin/env bash
# The driver end to end: a good script runs, screenshots and restarts; a malformed one exits 2
# naming its line; a failing tap exits 3 naming the path.
set -u
. "$(dirname "$0")/setup.bash"
# No time server: the first run takes the device clock (and sends nothing off the machine).
run() { "$zorvik" --headless --assets "$assets" --data-dir "$work/data" --clock 1767225600 --setting time_server= "$@"; }

cat > "$work/good.txt" <<'SCRIPT'
# start, run a while, take a picture, come back as a new process would
frames 30
wait 0.5
screenshot WORK/shot.png
restart
frames 10
dump screens
SCRIPT
sed -i "s|WORK|$work|" "$work/good.txt"
run --script "$work/good.txt" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ $status -eq 0 ] || fail "good script exited $status: $(cat "$work/err.txt")"
[ -s "$work/shot.png" ] || fail "no screenshot written"
head -c 8 "$work/shot.png" | od -An -c | grep -q "P   N   G" || fail "screenshot is not a PNG"
grep -q '^screens {' "$work/out.txt" || fail "dump screens printed no JSON line: $(cat "$work/out.txt")"

printf 'frames 10\n\nfraems 3\n' > "$work/bad.txt"
run --script "$work/bad.txt" > /dev/null 2> "$work/err.txt"
status=$?
[ $status -eq 2 ] || fail "malformed script exited $status, expected 2"
grep -q "bad.txt:3: unknown command 'fraems'" "$work/err.txt" || fail "syntax error does not name line 3: $(cat "$work/err.txt")"

printf 'frames 2\ntap UIHome/Dynamic/NoSuchButton\nframes 2\n' > "$work/tap.txt"
run --script "$work/tap.txt" > /dev/null 2> "$work/err.txt"
status=$?
[ $status -eq 3 ] || fail "failing tap exited $status, expected 3"
grep -q "tap.txt:2: tap failed: .*UIHome/Dynamic/NoSuchButton" "$work/err.txt" || fail "tap error does not name the path: $(cat "$work/err.txt")"

# Standard input: commands run as they arrive and the end of input ends the run.
printf 'frames 3\ndump screens\n' | run --script - > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ $status -eq 0 ] || fail "stdin script exited $status: $(cat "$work/err.txt")"
grep -q '^screens ' "$work/out.txt" || fail "stdin dump missing"

# Without a data folder: a throwaway save, named in one line and gone at the end, its store and
# backup finished before the folder is removed (nothing else on standard error).
printf 'frames 30\n' | "$zorvik" --headless --assets "$assets" --clock 1767225600 --setting time_server= --script - \
    > /dev/null 2> "$work/err.txt"
status=$?
[ $status -eq 0 ] || fail "throwaway run exited $status: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "throwaway run said more than where it played: $(cat "$work/err.txt")"
folder=$(sed -n 's/.*throwaway save in \(.*\) (removed.*/\1/p' "$work/err.txt")
[ -n "$folder" ] && [ ! -e "$folder" ] || fail "throwaway folder '$folder' not named or left behind"

echo "driver_basics: ok"
