#!/bin/sh
# Plays levels with the autopilot from the menu on a fresh data folder, then checks that the
# run exited 0 and that each won level unlocked the next one in the stored progress.
# Usage: autoplay_level.sh BINARY LEVELS   (LEVELS: "15" or a list "1,2")
set -eu
bin=$1
levels=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin" --headless --data-dir "$data" --autoplay "$levels"
for level in $(echo "$levels" | tr ',' ' '); do
    next=$((level + 1))
    [ "$next" -gt 18 ] && continue
    if ! grep -q "\"LevelUnlocked$next\": 1" "$data/progress.json"; then
        echo "FAIL: winning level $level did not unlock level $next" >&2
        cat "$data/progress.json" >&2
        exit 1
    fi
done
echo "unlock keys checked"
