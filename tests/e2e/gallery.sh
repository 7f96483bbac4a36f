#!/bin/sh
# The gallery: the autopilot plays every level in a real window under Xvfb and pictures the
# menu and each level at its start and at its work; gallery_check.py then looks at them.
# Usage: gallery.sh TRACKWORKS_BINARY CONTENT_DIR [KEEP_DIR]
# The pictures stay out of the repository: they go to a temporary folder, or to KEEP_DIR
# (or $TRACKWORKS_GALLERY_DIR) when given, to look at.
set -eu
bin=$1
content=$2
keep=${3:-${TRACKWORKS_GALLERY_DIR:-}}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${keep:-$work/shots}
mkdir -p "$shots"
size=1280x720
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
for plan in "$content"/autopilot/level_*.json; do
    level=$(basename "$plan" .json | sed 's/level_//')
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 ${size}x24" \
        "$bin" --data-dir "$work/data" --content "$content" --size "$size" \
        --autoplay "$level" --screenshot-dir "$shots" > "$work/level_$level.log" 2>&1 ||
        { cat "$work/level_$level.log"; echo "gallery: level $level was not won"; exit 1; }
done
python3 "$here/gallery_check.py" "$shots" "$content" "$size"
