#!/bin/sh
# Plays a scenario (window_flow.txt unless given) in a real window under Xvfb with Mesa's
# software renderer, then checks its screenshots with a checker (window_check.py unless given),
# called as CHECKER SHOTS_DIR CONTENT_DIR SIZE.
# Usage: window_test.sh TRACKWORKS_BINARY CONTENT_DIR [SCENARIO CHECKER SIZE]
set -eu
bin=$1
content=$2
here=$(cd "$(dirname "$0")" && pwd)
scenario=${3:-$here/window_flow.txt}
checker=${4:-$here/window_check.py}
size=${5:-1280x720}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 ${size}x24" \
    "$bin" --data-dir "$work/data" --content "$content" --size "$size" \
    --scenario "$scenario" --screenshot-dir "$work/shots"
python3 "$checker" "$work/shots" "$content" "$size"
