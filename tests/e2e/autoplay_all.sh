#!/bin/sh
# Plays every level in one run from a fresh data folder with the autopilot: each win opens the
# next level, which "Next" then starts. Checks that the run exited 0, that each level printed
# one won line with its game and wall time, and that each win stored the next level's unlock.
# Usage: autoplay_all.sh BINARY [MISSING]   (MISSING: "11,13" levels not laid out yet; empty for none)
set -eu
bin=$1
missing=${2:-}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if [ -z "$missing" ]; then
    which=all
else
    which=$(seq 1 18 | grep -vxF "$(echo "$missing" | tr ',' '\n')" | paste -sd, -)
    echo "autoplay all: levels $missing are not laid out yet; playing $which"
fi
"$bin" --headless --data-dir "$data" --autoplay "$which" | tee "$data/run.txt"
for level in $(echo "$which" | sed 's/^all$/1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18/' | tr ',' ' '); do
    if ! grep -Eq "^level $level: won, [0-9.]+ game s, [0-9.]+ wall s, [0-9]+ frames$" "$data/run.txt"; then
        echo "FAIL: no won line with game and wall time for level $level" >&2
        exit 1
    fi
    next=$((level + 1))
    [ "$next" -gt 18 ] && continue
    if ! grep -q "\"LevelUnlocked$next\": 1" "$data/progress.json"; then
        echo "FAIL: winning level $level did not unlock level $next" >&2
        exit 1
    fi
done
echo "every level won in one run"
