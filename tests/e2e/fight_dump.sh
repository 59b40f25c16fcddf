#!/usr/bin/env bash
# The fight dump through the driver: null on the home screen; once the start button opens the
# combat screen, the fight's numbers under their own names with the kind of fight.
set -u
. "$(dirname "$0")/setup.bash"
run() { "$zorvik" --headless --assets "$assets" --data-dir "$work/data" --clock 1767225600 --setting time_server= "$@"; }

cat > "$work/fight.txt" <<'SCRIPT'
frames 10
dump fight
tap UIHome/Dynamic/StartGame
wait 1
dump fight
SCRIPT
run --script "$work/fight.txt" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ $status -eq 0 ] || fail "script exited $status: $(cat "$work/err.txt")"
[ "$(grep -c '^fight ' "$work/out.txt")" -eq 2 ] || fail "expected two fight lines: $(cat "$work/out.txt")"
grep '^fight ' "$work/out.txt" | head -1 | grep -qx 'fight null' || fail "home screen fight is not null: $(cat "$work/out.txt")"
last=$(grep '^fight ' "$work/out.txt" | tail -1)
for field in hpPlayer hpEnemy playerInitHP enemyInitHP defensePlayer defenseEnemy gameTime playerAttackUp \
             enemyAttackUp playerDefenseUp enemyDefenseUp playerDR enemyDR playerMeleeThrons enemyMeleeThrons \
             playerRemoteThrons enemyRemoteThrons isGame isExplode surplus isPlayer isEnemy; do
    echo "$last" | grep -q "\"$field\":" || fail "no $field in: $last"
done
echo "$last" | grep -q '"kind":"gate"' || fail "not a gate fight: $last"
echo "$last" | grep -q '"hpPlayer":1000.0' || fail "player does not start at its full health: $last"
exit 0
