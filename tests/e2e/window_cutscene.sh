#!/bin/sh
# Plays opening_cutscene.txt in a real window under Xvfb, then checks that its screenshots were
# taken and that the camera shots differ (the cameras really took turns).
# Usage: window_cutscene.sh TRACKWORKS_BINARY CONTENT_DIR
set -eu
bin=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=640x360
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 ${size}x24" \
    "$bin" --data-dir "$work/data" --content "$content" --size "$size" \
    --scenario "$here/opening_cutscene.txt" --screenshot-dir "$work/shots"
HERE=$here python3 -c '
import os, sys
sys.path.insert(0, os.environ["HERE"])
from window_png import read_png
shots = sys.argv[1]
names = ["cut-station", "cut-ride", "cut-bridge", "cut-stones", "cut-message"]
images = {n: read_png(os.path.join(shots, n + ".png")) for n in names}
def differ(a, b):
    w, h, pa = images[a]
    pb = images[b][2]
    changed = sum(1 for y in range(0, h, 4) for x in range(0, w, 4)
                  if sum(abs(p - q) for p, q in zip(pa[y][x][:3], pb[y][x][:3])) > 40)
    return changed > (w // 4) * (h // 4) // 10
for a, b in zip(names, names[1:]):
    if not differ(a, b):
        sys.exit(f"FAIL: {a} and {b} look the same")
print("opening cutscene: five different shots")
' "$work/shots"
