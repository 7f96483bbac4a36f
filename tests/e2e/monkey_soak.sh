#!/bin/sh
# Runs the monkey player with one seed over every laid-out level, keeping the replay
# scenarios of a failed run. Usage: monkey_soak.sh TRACKWORKS_BINARY SEED GAME_MINUTES
set -eu
bin=$1
seed=$2
minutes=$3
work=$(mktemp -d)
if "$bin" --headless --monkey "$seed" --minutes "$minutes" --record "$work"; then
  rm -rf "$work"
else
  echo "replay scenarios and logs kept in $work"
  exit 1
fi
