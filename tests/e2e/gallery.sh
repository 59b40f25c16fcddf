#!/usr/bin/env bash
# The screenshot gallery end to end, at one size (720x1280, where rounding shows most; the three
# phone sizes and a 1600x900 window take four times as long and are for a person to look at):
# every shot is written with its layout, and the layouts pass the automatic checks. The checker
# itself is shown one layout with one fault of each kind first, so a check that stopped looking
# cannot pass.
set -u
zorvik=$1
assets=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v python3 > /dev/null || fail "python3 is missing"

# One fault of each kind: a label spilling out of its panel, a label too big for its box, a
# label off the canvas's edge, two tappable buttons over each other. A caption under its icon
# and a button slid wholly off the canvas are no faults.
mkdir -p "$work/fixture"
cat > "$work/fixture/faults_720x1280.layout.json" <<'JSON'
{"canvas": [0, 0, 1080, 1920], "layers": {"Topbar": [
 {"path": "P/Panel/Label", "kind": "text", "text": "Spills", "fits": true, "rect": [100, 100, 300, 160],
  "ink": [80, 110, 320, 150], "parent": [100, 90, 300, 400], "alpha": 1, "clip": null},
 {"path": "P/Panel/Big", "kind": "text", "text": "Too big", "fits": false, "rect": [120, 200, 280, 240],
  "ink": [120, 200, 280, 240], "parent": [100, 90, 300, 400], "alpha": 1, "clip": null},
 {"path": "P/Edge", "kind": "text", "text": "Edge", "fits": true, "rect": [1000, 500, 1200, 560],
  "ink": [1000, 500, 1120, 560], "parent": [0, 0, 1080, 1920], "alpha": 1, "clip": null},
 {"path": "P/Icon/Caption", "kind": "text", "text": "Tasks", "fits": true, "rect": [500, 560, 700, 604],
  "ink": [560, 565, 640, 600], "parent": [530, 590, 670, 730], "alpha": 1, "clip": null},
 {"path": "P/A", "kind": "button", "interactive": true, "rect": [400, 800, 600, 900], "parent": [0, 0, 1080, 1920], "alpha": 1, "clip": null},
 {"path": "P/B", "kind": "button", "interactive": true, "rect": [550, 850, 750, 950], "parent": [0, 0, 1080, 1920], "alpha": 1, "clip": null},
 {"path": "P/Away", "kind": "button", "interactive": true, "rect": [3000, 800, 3200, 900], "parent": [0, 0, 1080, 1920], "alpha": 1, "clip": null}
]}}
JSON
python3 "$here/scripts/gallery_check.py" "$work/fixture" > "$work/fixture.txt"
[ $? -eq 1 ] || fail "the checker passed a layout with faults: $(cat "$work/fixture.txt")"
for want in "P/Panel/Label: text 'Spills'" "P/Panel/Big: text 'Too big' does not fit" "P/Edge: .* runs off the canvas" \
            "buttons P/A and P/B overlap" "1 layouts, 5 faults"; do
    grep -q "$want" "$work/fixture.txt" || fail "the checker missed \"$want\": $(cat "$work/fixture.txt")"
done

ZORVIK="$zorvik" ZORVIK_ASSETS="$assets" "$here/scripts/gallery.sh" "$work/shots" 720x1280 > "$work/list.txt" 2> "$work/err.txt" \
    || fail "the gallery failed: $(cat "$work/err.txt")"
shots=$(grep -c '\.png$' "$work/list.txt")
[ "$shots" -ge 45 ] || fail "only $shots pictures: $(cat "$work/err.txt")"
for name in home settings shop mystery_shop_bought garage_rear_strengthen fight_arena6 boss_30006 victory world_boss; do
    [ -s "$work/shots/${name}_720x1280.png" ] || fail "no picture $name"
    [ -s "$work/shots/${name}_720x1280.layout.json" ] || fail "no layout beside $name"
done
python3 "$here/scripts/gallery_check.py" "$work/shots" > "$work/check.txt" || fail "layout faults: $(cat "$work/check.txt")"
echo "gallery: ok ($shots pictures)"
