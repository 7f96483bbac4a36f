#!/bin/sh
# The gallery: the autopilot plays every level in a real window under Xvfb and pictures the
# menu and each level at its start and at its work; gallery_check.py then looks at them.
# Every level at 1280x720; a few (on foot, driving, a crane's work panel) also on a wide phone
# (2400x1080) and a phone held upright (1080x2400, where the game asks to be turned).
# TRACKWORKS_GALLERY_SIZES (SIZE:LEVELS ..., LEVELS "all" or N,N) picks other sizes; the
# sanitizer build pictures 1280x720 only (the layout of the other sizes is no memory matter).
# TRACKWORKS_GALLERY_FLAGS adds options to every run (e.g. --gpu-shaders).
# Usage: gallery.sh TRACKWORKS_BINARY CONTENT_DIR [KEEP_DIR]
# The pictures stay out of the repository: they go to a temporary folder, or to KEEP_DIR
# (or $TRACKWORKS_GALLERY_DIR) when given, one folder per size, to look at.
set -eu
bin=$1
content=$2
keep=${3:-${TRACKWORKS_GALLERY_DIR:-}}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${keep:-$work/shots}
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
all=$(for plan in "$content"/autopilot/level_*.json; do basename "$plan" .json | sed 's/level_//'; done | sort -n | tr '\n' ',' | sed 's/,$//')
failed=0
for run in ${TRACKWORKS_GALLERY_SIZES:-1280x720:all 2400x1080:1,3,15 1080x2400:1,3,15}; do
    size=${run%%:*}
    levels=${run#*:}
    [ "$levels" = all ] && levels=$all
    mkdir -p "$shots/$size"
    for level in $(echo "$levels" | tr ',' ' '); do
        rm -rf "$work/data"
        xvfb-run -a -s "-screen 0 ${size}x24" \
            "$bin" --data-dir "$work/data" --content "$content" --size "$size" \
            --autoplay "$level" --screenshot-dir "$shots/$size" ${TRACKWORKS_GALLERY_FLAGS:-} > "$work/level_$level.log" 2>&1 ||
            { cat "$work/level_$level.log"; echo "gallery: level $level was not won at $size"; exit 1; }
    done
    python3 "$here/gallery_check.py" "$shots/$size" "$content" "$size" "$levels" || failed=1
done
exit $failed
