#!/usr/bin/env bash
# The home screen end to end: a first run shows it; a money upgrade of Life raises the level and
# spends the price; a video upgrade raises it for free when the ad is watched and changes nothing
# when the ad is closed early.
set -u
. "$(dirname "$0")/setup.bash"
run() { "$zorvik" --headless --assets "$assets" --data-dir "$work/data" --clock 1767225600 --setting time_server= "$@"; }
command -v sqlite3 > /dev/null || fail "sqlite3 is missing (scripts/setup.sh installs it)"

# The saved Life level and money, from one `dump save` line (the store, so each dump follows a
# pause: the app saves when it goes to the background).
life_level() { grep -o '{"propertyType":1,"propertylevel":[0-9]*}' "$1" | tail -1 | grep -o '[0-9]*}$' | tr -d '}'; }
money() { grep -o '"money":[0-9]*' "$1" | tail -1 | grep -o '[0-9]*$'; }

printf 'frames 30\ndump screens\n' > "$work/first.txt"
run --script "$work/first.txt" > "$work/out.txt" 2> "$work/err.txt" || fail "first run: $(cat "$work/err.txt")"
grep -q '"UIHome":{"frozen":false,"layer":"Permanent","shown":true}' "$work/out.txt" \
    || fail "the home screen is not shown on the first run: $(cat "$work/out.txt")"

# Money for the first two Life levels (150 and 180) and 20 over.
sqlite3 "$work/data/prefs.db" \
    "update prefs set value = replace(value, '\"money\":0,', '\"money\":350,') where key = 'PlayerData'" \
    || fail "cannot seed the money"

cat > "$work/money.txt" <<'SCRIPT'
frames 10
tap UIHome/Dynamic/Upgrade/Btn_Life
frames 5
pause
dump save
resume
tap UIHome/Dynamic/Upgrade/Btn_Life
frames 5
pause
dump save
resume
SCRIPT
run --script "$work/money.txt" > "$work/out.txt" 2> "$work/err.txt" || fail "money upgrades: $(cat "$work/err.txt")"
grep '^save ' "$work/out.txt" | head -1 > "$work/save1.txt"
grep '^save ' "$work/out.txt" | tail -1 > "$work/save2.txt"
[ "$(life_level "$work/save1.txt")" = 1 ] || fail "Life is not at level 1 after one upgrade: $(cat "$work/save1.txt")"
[ "$(money "$work/save1.txt")" = 200 ] || fail "the first upgrade did not cost 150: $(money "$work/save1.txt")"
[ "$(life_level "$work/save2.txt")" = 2 ] || fail "Life is not at level 2 after two upgrades"
[ "$(money "$work/save2.txt")" = 20 ] || fail "the second upgrade did not cost 180: $(money "$work/save2.txt")"

# Level 3 is paid by a rewarded video.
cat > "$work/video.txt" <<'SCRIPT'
frames 60
ad next fail
tap UIHome/Dynamic/Upgrade/Btn_Life
wait 20
pause
dump save
resume
ad next ok
tap UIHome/Dynamic/Upgrade/Btn_Life
wait 20
pause
dump save
resume
SCRIPT
run --script "$work/video.txt" > "$work/out.txt" 2> "$work/err.txt" || fail "video upgrades: $(cat "$work/err.txt")"
grep '^save ' "$work/out.txt" | head -1 > "$work/save1.txt"
grep '^save ' "$work/out.txt" | tail -1 > "$work/save2.txt"
[ "$(life_level "$work/save1.txt")" = 2 ] || fail "an ad closed early raised Life: $(life_level "$work/save1.txt")"
[ "$(money "$work/save1.txt")" = 20 ] || fail "an ad closed early changed the money"
[ "$(life_level "$work/save2.txt")" = 3 ] || fail "a watched ad did not raise Life: $(life_level "$work/save2.txt")"
[ "$(money "$work/save2.txt")" = 20 ] || fail "the video upgrade cost money: $(money "$work/save2.txt")"

echo "home_upgrade: ok"
