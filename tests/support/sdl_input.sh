#!/usr/bin/env bash
# The keyboard and the mouse on the real host under a virtual X display reach the
# scripts' key tests as the headless host's input file does: the same game, played once
# from an input file and once by real key presses and mouse moves (xdotool), must end
# with the same globals, each test having seen its input.
set -euo pipefail
program=$1
write_game=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/headless" "$dir/sdl"
"$write_game" "$dir/headless"
"$write_game" "$dir/sdl"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

cat > "$dir/input.txt" <<INPUT
20 key down Right
40 key up Right
45 key down K
50 key up K
55 mouse 100 60
65 key down Q
INPUT
( cd "$dir/headless" && ORVEL_HOST=headless ORVEL_FRAMES=600 ORVEL_INPUT="$dir/input.txt" \
    "$program" -wm window )

cat > "$dir/play.sh" <<SCRIPT
#!/usr/bin/env bash
"$program" -wm window &
game=\$!
w=\$(timeout 30 xdotool search --sync --name input-check | head -n 1)
# Nothing manages the windows here: the pointer over the window gives it the keys.
xdotool mousemove --window "\$w" 10 10
xdotool windowfocus "\$w" 2>/dev/null || true
sleep 1
xdotool keydown Right; sleep 0.5; xdotool keyup Right; sleep 0.3
xdotool keydown k; sleep 0.4; xdotool keyup k; sleep 0.3
xdotool mousemove --window "\$w" 100 60; sleep 0.5
xdotool keydown q; sleep 0.5; xdotool keyup q
wait \$game
SCRIPT
chmod +x "$dir/play.sh"
cd "$dir/sdl"
export SDL_AUDIODRIVER=dummy ORVEL_FRAMES=1800
unset ORVEL_HOST
timeout 100 xvfb-run -a -s "-screen 0 1280x1024x24" "$dir/play.sh"

# g0..g4 follow the scene number in the save file: five globals of 1.
globals() { od -An -v -w20 -t d4 -j 4 -N 20 "$1" | tr -s ' ' | sed 's/^ //'; }
expected="1 1 1 1 1"
for run in headless sdl; do
  got=$(globals "$dir/$run/save1.dat")
  if [ "$got" != "$expected" ]; then
    echo "sdl_input: the $run run saw g0..g4 = $got, expected $expected" >&2
    exit 1
  fi
done
echo "sdl_input: both hosts saw every key test's input"
