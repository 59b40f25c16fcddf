#!/usr/bin/env bash
# Screenshot gallery: every screen and popup, each garage tab and mode, a fight on each arena and
# each boss, at the phone sizes, written as OUTDIR/<shot>_<W>x<H>.png, with the screen's layout
# beside it (<shot>_<W>x<H>.layout.json, the driver's `dump layout`) for checks that read it.
#
#   scripts/gallery.sh OUTDIR [WxH ...]     (default sizes: 720x1280 1080x1920 1080x2340)
#   GALLERY_ONLY="home shop" scripts/gallery.sh OUTDIR    only the shots named
#
# The game is build/default/zorvik next to this script's checkout, or the binary that $ZORVIK
# names (its assets: $ZORVIK_ASSETS, else the folder next to it). Each shot runs the game headless
# on a fresh data folder; shots that need progress (a later arena, a boss gate) seed the save with
# sqlite3 between a first run and the shot. Prints one line per picture written; exits non-zero
# when a shot's script fails (the game's message follows).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/gallery.sh OUTDIR [WxH ...]}
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(720x1280 1080x1920 1080x2340)
zorvik=${ZORVIK:-$here/build/default/zorvik}
[ -x "$zorvik" ] || { echo "gallery: no game binary at $zorvik (build it, or set ZORVIK)" >&2; exit 2; }
assets=${ZORVIK_ASSETS:-$(dirname "$zorvik")/assets}
command -v sqlite3 > /dev/null || { echo "gallery: sqlite3 is missing (scripts/setup.sh installs it)" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=1767225600   # 2026-01-01 00:00 UTC
failed=0

run() {   # run SIZE DATA SCRIPT
    "$zorvik" --headless --assets "$assets" --data-dir "$2" --clock "$start" --utc-offset 0 \
        --setting time_server= --seed 7 --size "$1" --script "$3" > "$work/out.txt" 2> "$work/err.txt"
}

# An older build without `dump layout` still gives the pictures.
layout="dump layout"
printf 'frames 1\ndump layout\n' > "$work/probe.txt"
run 540x960 "$work/probe-data" "$work/probe.txt" || layout=""

# seed DATA KEY FROM TO: one text replacement in a stored record.
seed() {
    sqlite3 "$1/prefs.db" "update prefs set value = replace(value, '$3', '$4') where key = '$2'"
}

# The save at a gate: stage and gate number, the tutorial guide done, coins and material to spend.
at_gate() {   # at_gate DATA GATE
    local stage=$(( ($2 - 1) / 15 + 1 ))
    seed "$1" PlayerData '"stage":1,"gateNumber":1,' "\"stage\":$stage,\"gateNumber\":$2,"
    seed "$1" PlayerData '"beyondStage":1,"beyondGateNumber":1,' "\"beyondStage\":$stage,\"beyondGateNumber\":$2,"
    seed "$1" PlayerData '"hasDown":false' '"hasDown":true'
    seed "$1" PlayerData '"money":0,' '"money":123456,'
    seed "$1" PlayerData '"strongFossil":0,' '"strongFossil":4321,'
}

# shot NAME SETUP BODY: SETUP is a shell function run on the data folder after a first start,
# "gate:N" for the save at gate N, or "-"; BODY is the driver script, where SHOT stands for the picture's path.
shot() {
    local name=$1 setup=$2 body=$3
    if [ -n "${GALLERY_ONLY:-}" ] && ! [[ " $GALLERY_ONLY " == *" $name "* ]]; then
        return
    fi
    for size in "${sizes[@]}"; do
        local data="$work/data-$name-$size" file="$out/${name}_${size}.png"
        rm -rf "$data"
        if [ "$setup" != "-" ]; then
            printf 'frames 5\n' > "$work/first.txt"
            run "$size" "$data" "$work/first.txt" || { echo "gallery: $name: first start failed: $(tail -1 "$work/err.txt")" >&2; failed=1; continue; }
            case $setup in
                gate:*) at_gate "$data" "${setup#gate:}" ;;
                *) "$setup" "$data" ;;
            esac
        fi
        printf '%s\n%s\n' "$body" "$layout" | sed "s|SHOT|$file|g" > "$work/shot.txt"
        if run "$size" "$data" "$work/shot.txt"; then
            [ -z "$layout" ] || sed -n 's/^layout //p' "$work/out.txt" > "${file%.png}.layout.json"
            echo "$file"
        else
            echo "gallery: $name $size: $(grep -v '^network time' "$work/err.txt" | tail -1)" >&2
            failed=1
        fi
    done
}

panel() {   # panel NAME PANEL [SECONDS]: open a screen as its button would and let it settle
    shot "$1" "${4:--}" "frames 30
open $2
wait ${3:-1.5}
screenshot SHOT"
}

rich() { at_gate "$1" 12; }

# Home, hub and stage map (UIHome, UIDisPlay, UINewStage with UIStage, UIMessageTips are open at start).
shot home - "frames 30
wait 1
screenshot SHOT"
shot home_progress rich "frames 30
wait 1
screenshot SHOT"

# The panels opened from buttons.
panel settings UISetting
panel rating UIEvaluate
panel tasks UINoobMission
panel shop UIShopping
panel shop_rich UIShopping 1.5 rich
panel mystery_shop UIMysteryShop
panel ad_error UIError
panel bonus_cooldown UIActivityError
panel guide UIGuide
panel joystick UIEtch
panel popups UIMessageTips
# The fight HUD as a fight opens (its timer still full), not over the home screen.
shot fight_hud - "frames 30
tap UIHome/Dynamic/StartGame
wait 2.5
screenshot SHOT"
panel victory_panel UIVictory
panel defeat UIFail
panel boss_defeat UIBossFail
# The world boss's coin award with an Earnings bonus on it ("20000+10000").
earner() { seed "$1" PlayerData '{"propertyType":4,"propertylevel":0}' '{"propertyType":4,"propertylevel":5}'; }
panel world_victory UIWorldVictory 1.5 earner
panel world_fail UIWorldFail
panel world_award UIWorldBossAward
panel hub UIDisPlay
panel stage_map UINewStage
panel home_panel UIHome
# The world boss while its event runs (it opens a day after the first run).
shot world_boss - "frames 30
clock +90000
restart
frames 30
open UIWorldBoss
wait 1.5
screenshot SHOT"
# The drive hint: nothing in the game opens it, but it is a panel like the others.
panel move_hint UIMovehint
# The popup screen's windows, each opened as its sender would.
for window in text coin material double fragment weapon car newcar buff; do
    shot "tip_$window" - "frames 30
tip $window
wait 1
screenshot SHOT"
done

# States the panels above do not reach: a weapon of the mystery shop bought today, the
# jump-to-boss button after a lost boss fight, a long nickname, the garage just past the gate that
# unlocks a weapon (its plate reads "Unlocked" until the list is built again), a weapon's description.
bought() { rich "$1"; seed "$1" Mystery '"isBuy":false' '"isBuy":true'; }
panel mystery_shop_bought UIMysteryShop 1.5 bought
sent_back() {
    at_gate "$1" 11
    seed "$1" PlayerData '"failBack":false' '"failBack":true'
    seed "$1" PlayerData '"seeBoos":false' '"seeBoos":true'
}
shot home_jump_to_boss sent_back "frames 30
wait 1
screenshot SHOT"
shot settings_long_name - "frames 30
open UISetting
wait 1
tap UISetting/Reality/Dynamic/Account/Field_Name
type Sir Reginald Maximilian Thunderbolt
wait 0.5
screenshot SHOT"
shot garage_unlocked gate:21 "frames 30
tap UIHome/Refit/Btn_Refit
wait 1.5
screenshot SHOT"
# A weapon's description ("... every 8 s."), from its info button.
shot garage_info rich "frames 30
tap UIHome/Refit/Btn_Refit
wait 1
tap UIRefitNew/Reality/RefitPanel/General/Btn/Rear/RearDown
wait 1
tap UIRefitNew/Reality/RefitPanel/WeaponDepotPanel/WeaponDepot/WeaponViewport/WeaponContentRear/WeaponItem[0]/Info_Obj
wait 1
screenshot SHOT"

# The garage: each tab in both modes.
garage="UIRefitNew/Reality/RefitPanel/General/Btn"
for tab in Front Roof Rear; do
    # The garage opens on Front in equip mode; a tab's or mode's button is only there when it is
    # not the current one.
    pick=""
    [ $tab = Front ] || pick="tap $garage/$tab/${tab}Down
wait 0.5"
    lower=$(echo $tab | tr A-Z a-z)
    shot "garage_${lower}_equip" rich "frames 30
tap UIHome/Refit/Btn_Refit
wait 1
$pick
wait 1
screenshot SHOT"
    shot "garage_${lower}_strengthen" rich "frames 30
tap UIHome/Refit/Btn_Refit
wait 1
$pick
tap $garage/Equip/Btn_Strengthen
wait 1
screenshot SHOT"
done

# Fights: one on each of the six arenas, and each boss, a few seconds in.
fight() {   # fight NAME SETUP [SECONDS]
    shot "$1" "$2" "frames 30
tap UIHome/Dynamic/StartGame
drive right
wait ${3:-7}
screenshot SHOT"
}
fight fight_arena1 gate:1
fight fight_arena2 gate:2
fight fight_arena3 gate:18
fight fight_arena4 gate:33
fight fight_arena5 gate:48
fight fight_arena6 gate:63
fight boss_30001 gate:15
fight boss_30003 gate:30
fight boss_30002 gate:45
fight boss_30004 gate:60
fight boss_30005 gate:75
fight boss_30006 gate:90 2.5   # the last boss beats a starting car in seconds: caught as it opens

# Results through a real fight: gate 1 won, then the victory screen.
shot victory - "frames 10
tap UIHome/Dynamic/StartGame
drive right
wait 45
wait 1.5
screenshot SHOT"

exit $failed
