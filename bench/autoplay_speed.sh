#!/usr/bin/env bash
# How much faster than real time the autopilot plays: each level with a plan alone, then all
# of them in one run, from the menu on a fresh data folder. Game seconds are summed from the
# runner's own lines; wall seconds are the whole process (start-up, menus, loads and the exit
# save with its fsyncs included); CPU seconds are the process's user + system time, which moves
# less than the wall time when the machine is shared.
# Each run is a process of its own with a fresh data folder in the build folder (on disk, like a
# player's), made RUNS times (default 5): the table gives the median and the fastest of them, so
# one run slowed by another program on the machine does not decide the figure.
# Usage: [RUNS=5] bench/autoplay_speed.sh [build/trackworks [LEVEL...]]   (levels: every plan, then all)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/trackworks}
runs=${RUNS:-5}
data=$(mktemp -d "$(dirname "$bin")/autoplay-speed.XXXXXX")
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

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One row: the level's game seconds, then the median and best wall and the median CPU of its runs.
row() {
  local game="" walls="" cpus="" g w c
  for ((i = 0; i < runs; ++i)); do
    read -r g w c < <(run "$1")
    game=$g walls+="$w"$'\n' cpus+="$c"$'\n'
  done
  local wall best cpu
  wall=$(printf '%s' "$walls" | median)
  best=$(printf '%s' "$walls" | sort -g | head -1)
  cpu=$(printf '%s' "$cpus" | median)
  printf '%-8s %10.2f %10.3f %10.3f %10.3f %10.0f %10.0f %10.0f\n' "$1" "$game" "$wall" "$best" "$cpu" \
    "$(echo "$game / $wall" | bc -l)" "$(echo "$game / $best" | bc -l)" "$(echo "$game / $cpu" | bc -l)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $runs runs of each"
shift $(($# > 0 ? 1 : 0))
levels=${*:-$(ls content/autopilot/level_*.json | sed -E 's/.*level_([0-9]+)\.json/\1/' | sort -n) all}
printf '%-8s %10s %10s %10s %10s %10s %10s %10s\n' level game_s wall_s best_s cpu_s x_real x_best x_cpu
for l in $levels; do row "$l"; done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
