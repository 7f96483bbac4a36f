#!/bin/sh
# Plays window_flow.txt in a real window under Xvfb with Mesa's software renderer, then checks
# the screenshots. Usage: window_test.sh TRACKWORKS_BINARY CONTENT_DIR
set -eu
bin=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=1280x720
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 ${size}x24" \
    "$bin" --data-dir "$work/data" --content "$content" --size "$size" \
    --scenario "$here/window_flow.txt" --screenshot-dir "$work/shots"
python3 "$here/window_check.py" "$work/shots" "$content" "$size"
