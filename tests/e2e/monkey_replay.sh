#!/bin/sh
# A monkey run on level 15, then its scenario file played on a fresh game: the replay must
# end where the monkey's run ended (the file's closing expectations).
set -eu
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" --headless --monkey 5 --levels 15 --minutes 0.5 --record "$work"
mkdir "$work/replay"
"$bin" --headless --data-dir "$work/replay" --scenario "$work/monkey-seed-5-level-15.txt"
grep -q "^expect pref LevelUnlocked15 1" "$work/monkey-seed-5-level-15.txt"
