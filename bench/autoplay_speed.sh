#!/usr/bin/env bash
# How much faster than real time the autopilot plays: each level with a plan alone, then all
# of them in one run, from the menu on a fresh data folder. Game seconds are summed from the
# runner's own lines; wall seconds are the whole process (start-up, menus and loads included).
# Usage: bench/autoplay_speed.sh [build/trackworks]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/trackworks}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

run() {  # prints: game-seconds wall-seconds
  rm -rf "$data"/*
  local start end out
  start=$(date +%s.%N)
  out=$("$bin" --headless --data-dir "$data" --autoplay "$1" 2>/dev/null | grep -E '^level [0-9]+: won')
  end=$(date +%s.%N)
  local game
  game=$(printf '%s\n' "$out" | sed -E 's/.*won, ([0-9.]+) game s.*/\1/' | awk '{s+=$1} END {print s+0}')
  echo "$game $(echo "$end - $start" | bc -l)"
}

levels=$(ls content/autopilot/level_*.json | sed -E 's/.*level_([0-9]+)\.json/\1/' | sort -n)
printf '%-8s %10s %10s %10s\n' level game_s wall_s x_real
for l in $levels; do
  read -r game wall < <(run "$l")
  printf '%-8s %10.2f %10.3f %10.0f\n' "$l" "$game" "$wall" "$(echo "$game / $wall" | bc -l)"
done
read -r game wall < <(run all)
printf '%-8s %10.2f %10.3f %10.0f\n' all "$game" "$wall" "$(echo "$game / $wall" | bc -l)"
