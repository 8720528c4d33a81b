#!/usr/bin/env bash
# Plays the demo on the real host under a virtual X display for 60 frames. A player
# answers any message box with Return, as nobody sits at this display.
set -euo pipefail
program=$1
make_demo=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$make_demo" "$dir"
cat > "$dir/play.sh" <<SCRIPT
#!/usr/bin/env bash
( while sleep 0.5; do
    for w in \$(xwininfo -root -tree 2>/dev/null | awk '/"Orvel-Engine/ {print \$1}'); do
      xdotool key --window "\$w" Return 2>/dev/null || true
    done
  done ) &
player=\$!
"$program" -wm window
status=\$?
kill \$player 2>/dev/null || true
exit \$status
SCRIPT
chmod +x "$dir/play.sh"
cd "$dir"
export SDL_AUDIODRIVER=dummy ORVEL_FRAMES=60
# The display libraries keep allocations past exit; the leak check belongs to the
# in-process tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset ORVEL_HOST
# Not exec: the shell stays to remove the folder when the run ends.
timeout 100 xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/play.sh"
