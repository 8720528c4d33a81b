#!/usr/bin/env bash
# Plays the demo on the real host under a virtual X display for 60 frames.
set -euo pipefail
program=$1
make_demo=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_demo" "$dir"
cd "$dir"
export SDL_AUDIODRIVER=dummy ORVEL_FRAMES=60
unset ORVEL_HOST
exec timeout 100 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" -wm window
