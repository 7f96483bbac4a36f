#!/bin/sh
# Runs one scenario file against the game binary with a fresh, throw-away data folder.
set -eu
bin=$1
scenario=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$bin" --headless --data-dir "$data" --scenario "$scenario"
