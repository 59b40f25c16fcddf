#!/usr/bin/env bash
# Replays: a recorded autoplay and a recorded driver session play back to the same save, the same
# dump lines and the same screenshot bytes; a replay against changed assets stops with one line
# and exit 6.
set -u
. "$(dirname "$0")/setup.bash"
game() { "$zorvik" --headless --assets "$assets" --setting time_server= "$@"; }
# A save as a fresh run of the game reads it back (the same start for every save compared).
saved() { printf 'dump save\n' | game --data-dir "$1" --clock 1767400000 --utc-offset 0 --script - 2>/dev/null; }

# The bot's two gates, recorded, then replayed on a save of its own.
game --data-dir "$work/bot" --seed 11 --clock 1767225600 --utc-offset 0 --record "$work/bot.replay" --autoplay 2 \
  > "$work/bot.out" 2> "$work/bot.err" || fail "recorded autoplay exited $?: $(cat "$work/bot.err")"
grep -q '^@[0-9]* run tap UIHome/Dynamic/StartGame$' "$work/bot.replay" || fail "the bot's taps are not recorded"
game --data-dir "$work/bot-again" --replay "$work/bot.replay" > "$work/bot-again.out" 2> "$work/bot-again.err" \
  || fail "autoplay replay exited $?: $(cat "$work/bot-again.err")"
saved "$work/bot" > "$work/bot.save"
saved "$work/bot-again" > "$work/bot-again.save"
grep -Eq '"gateNumber":[23][,}]' "$work/bot.save" || fail "the bot won no gate: $(cat "$work/bot.out")"
cmp -s "$work/bot.save" "$work/bot-again.save" || fail "the autoplay replay ends with another save"

# A driver session: a fight, a finger, a drag through the shop, a restart; dumps and pictures.
mkdir -p "$work/rec" "$work/play"
cat > "$work/session.txt" <<'SCRIPT'
frames 20
tap UIHome/Dynamic/StartGame
wait 4
drive right
wait 3
dump fight
screenshot WORK/rec/fight.png
pointer down 270 700 1
frames 2
pointer up 270 700 1
wait 6
dump screens
open UIShopping
wait 1
drag UIShopping/Dynamic/Scroll View 0 -400 0.3
wait 1
dump node UIShopping/Dynamic/Scroll View/Viewport/Content/SixAndThree/Three/Three_Btn
screenshot WORK/rec/shop.png
restart
frames 10
dump save
SCRIPT
sed -i "s|WORK|$work|" "$work/session.txt"
(cd "$work/rec" && game --data-dir "$work/rec/data" --seed 5 --clock 1767225600 --utc-offset 0 \
  --record session.replay --script "$work/session.txt" > out.txt 2> err.txt) \
  || fail "recorded session exited $?: $(cat "$work/rec/err.txt")"
(cd "$work/play" && game --data-dir "$work/play/data" --replay ../rec/session.replay > out.txt 2> err.txt) \
  || fail "session replay exited $?: $(cat "$work/play/err.txt")"
[ "$(grep -c '^fight {' "$work/rec/out.txt")" = 1 ] || fail "the session printed no fight: $(cat "$work/rec/out.txt")"
cmp -s "$work/rec/out.txt" "$work/play/out.txt" || fail "the replay printed other dumps: $(diff "$work/rec/out.txt" "$work/play/out.txt" | head -c 600)"
for shot in fight shop; do
  [ -s "$work/rec/$shot.png" ] || fail "no $shot screenshot recorded"
  cmp -s "$work/rec/$shot.png" "$work/play/$shot.png" || fail "the replay's $shot screenshot differs"
done
cmp -s <(saved "$work/rec/data") <(saved "$work/play/data") || fail "the session replay ends with another save"

# The same replay against assets that differ in one byte: one line, exit 6, nothing played.
cp -r "$assets" "$work/assets"
printf ' ' >> "$work/assets/Config/CarConfig.json"
(cd "$work/play" && "$zorvik" --headless --assets "$work/assets" --data-dir "$work/other" \
  --replay ../rec/session.replay > other.out 2> other.err)
status=$?
[ $status -eq 6 ] || fail "a replay on changed assets exited $status, expected 6"
[ "$(wc -l < "$work/play/other.err")" -eq 1 ] || fail "expected one line: $(cat "$work/play/other.err")"
grep -q 'session.replay was recorded with other assets' "$work/play/other.err" || fail "$(cat "$work/play/other.err")"
[ ! -s "$work/play/other.out" ] || fail "a refused replay printed: $(cat "$work/play/other.out")"
echo "ok"
