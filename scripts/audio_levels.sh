#!/usr/bin/env bash
# Sound levels, measured with sox:
#   scripts/audio_levels.sh                 every clip: length, peak, RMS, loudest 100 ms (dBFS)
#   scripts/audio_levels.sh --mix OUT.wav   also a fight's whole mix, rendered by the game through
#                                           SDL's disk audio driver in real time (about 20 s)
# The game is build/default/zorvik (or $ZORVIK); its clips are the assets folder next to it.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
zorvik=${ZORVIK:-$here/build/default/zorvik}
audio=${ZORVIK_ASSETS:-$(dirname "$zorvik")/assets}/Audio
command -v sox > /dev/null || { echo "audio_levels: sox is missing (scripts/setup.sh installs it)" >&2; exit 2; }

# stats FILE: "peak RMS loudest-100ms" in dBFS (python3 reads sox's float samples).
stats() {
    sox "$1" -t f32 -c 1 - 2> /dev/null | python3 -c '
import array, math, sys
a = array.array("f"); a.frombytes(sys.stdin.buffer.read())
db = lambda v: 20 * math.log10(v) if v > 0 else -99.0
w = min(len(a), 4410); sq = [x * x for x in a]; acc = sum(sq[:w]); best = acc
for i in range(w, len(a)):
    acc += sq[i] - sq[i - w]; best = max(best, acc)
print("%7.1f %7.1f %7.1f" % (db(max(abs(x) for x in a)), db(math.sqrt(sum(sq) / len(a))), db(math.sqrt(best / w))))'
}

printf '%-22s %8s %7s %7s %7s\n' clip "length s" "peak" "RMS" "loud100"
for f in "$audio"/*.wav; do
    printf '%-22s %8.2f %s\n' "$(basename "$f" .wav)" "$(soxi -D "$f")" "$(stats "$f")"
done

[ "${1:-}" = "--mix" ] || exit 0
out=${2:?usage: scripts/audio_levels.sh --mix OUT.wav}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Not headless: the window loop keeps real time, so the disk driver records the fight as heard.
# The fight is gate 1 (the saws' whine and hits, then the loser's explosion). It is recorded three
# times: as played, with sounds off (the music alone) and with music off (the effects alone).
cat > "$work/fight.txt" <<'SCRIPT'
frames 30
tap UIHome/Dynamic/StartGame
drive right
wait 12
SCRIPT
render() {   # render NAME [SWITCH]: SWITCH "isMusic" or "isSound" turned off in the save first
    local data="$work/data-$1"
    if [ -n "${2:-}" ]; then
        printf 'frames 2\n' > "$work/first.txt"
        "$zorvik" --headless --data-dir "$data" --clock 1767225600 --setting time_server= --script "$work/first.txt" \
            > /dev/null 2>&1
        sqlite3 "$data/prefs.db" "update prefs set value = replace(value, '\"$2\":true', '\"$2\":false') where key = 'PlayerData'"
    fi
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
        "$zorvik" --data-dir "$data" --clock 1767225600 --setting time_server= --script "$work/fight.txt" \
        > /dev/null 2> "$work/err.txt" || { echo "audio_levels: the fight failed: $(tail -1 "$work/err.txt")" >&2; exit 1; }
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/$1.raw" "$work/$1.wav"
}
render mix
render music isSound
render effects isMusic
cp "$work/mix.wav" "$out"
# The fight proper: from the camera's arrival (2.5 s) to the explosion (about 7 s).
for part in mix music effects; do
    sox "$work/$part.wav" "$work/$part-fight.wav" trim 2.5 4
    printf '%-22s %8.2f %s\n' "fight $part" 4 "$(stats "$work/$part-fight.wav")"
done
printf '%-22s %8.2f %s\n' "whole recording" "$(soxi -D "$out")" "$(stats "$out")"
