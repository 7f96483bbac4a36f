#!/usr/bin/env bash
# How much faster than real time the autopilot plays: each level with a plan alone, then all
# of them in one run, from the menu on a fresh data folder. Game seconds are summed from the
# runner's own lines; wall seconds are the whole process (start-up, menus, loads and the exit
# save included); CPU seconds are the process's user + system time, which moves less than the
# wall time when the machine is shared.
# Usage: bench/autoplay_speed.sh [build/trackworks]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/trackworks}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

run() {  # prints: game-seconds wall-seconds cpu-seconds
  rm -rf "${data:?}"/*
  local times out game
  TIMEFORMAT='%R %U %S'
  times=$( { time "$bin" --headless --data-dir "$data/d" --autoplay "$1" > "$data/out" 2>/dev/null; } 2>&1 )
  out=$(grep -E '^level [0-9]+: won' "$data/out" || true)
  game=$(printf '%s\n' "$out" | sed -E 's/.*won, ([0-9.]+) game s.*/\1/' | awk '{s+=$1} END {print s+0}')
  read -r wall user sys <<< "$times"
  echo "$game $wall $(echo "$user + $sys" | bc -l)"
}

levels=$(ls content/autopilot/level_*.json | sed -E 's/.*level_([0-9]+)\.json/\1/' | sort -n)
printf '%-8s %10s %10s %10s %10s %10s\n' level game_s wall_s cpu_s x_real x_cpu
for l in $levels; do
  read -r game wall cpu < <(run "$l")
  printf '%-8s %10.2f %10.3f %10.3f %10.0f %10.0f\n' "$l" "$game" "$wall" "$cpu" "$(echo "$game / $wall" | bc -l)" \
    "$(echo "$game / $cpu" | bc -l)"
done
read -r game wall cpu < <(run all)
printf '%-8s %10.2f %10.3f %10.3f %10.0f %10.0f\n' all "$game" "$wall" "$cpu" "$(echo "$game / $wall" | bc -l)" \
  "$(echo "$game / $cpu" | bc -l)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
