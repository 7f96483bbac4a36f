#!/usr/bin/env bash
# The web build against the native one: the autopilot's `--autoplay all` headless, natively and
# under node (the same sources as WebAssembly), best of N runs each; and the download size of
# the page (build/web), each file gzip-compressed as a web server would send it.
# Usage: bench/web_bench.sh [RUNS]   (after scripts/build default and scripts/build web)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
native=build/trackworks
node_build=build/web-cmake/trackworks
site=build/web
for f in "$native" "$node_build" "$site/trackworks.wasm"; do
  [ -e "$f" ] || { echo "missing $f: run scripts/build default and scripts/build web" >&2; exit 2; }
done

best_of() {  # best_of BINARY: the fastest of $runs full autopilot runs in seconds, and the levels won
  local best="" data t0 t1 s won=0
  for _ in $(seq "$runs"); do
    data=$(mktemp -d)
    t0=$(date +%s.%N)
    "$1" --headless --autoplay all --data-dir "$data" > "$data/out.txt" 2>&1 || { cat "$data/out.txt" >&2; exit 1; }
    t1=$(date +%s.%N)
    won=$(grep -c ': won' "$data/out.txt" || true)
    rm -rf "$data"
    s=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$s < $best" | bc -l)" = 1 ]; then best=$s; fi
  done
  echo "$best $won"
}

read -r n n_won < <(best_of "$native")
read -r w w_won < <(best_of "$node_build")
printf 'autoplay all, best of %s: native %.3f s (%s levels won), node %.3f s (%s levels won), node/native %.2f\n' \
  "$runs" "$n" "$n_won" "$w" "$w_won" "$(echo "$w / $n" | bc -l)"

total=0
for f in "$site"/*; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f")
  gz=$(gzip -9 -c "$f" | wc -c)
  total=$((total + gz))
  printf '  %-22s %9d bytes, gzip %9d\n' "$(basename "$f")" "$raw" "$gz"
done
printf 'download (gzip, all files): %d bytes = %.2f MB (goal: at most 3 MB)\n' "$total" "$(echo "$total / 1000000" | bc -l)"
