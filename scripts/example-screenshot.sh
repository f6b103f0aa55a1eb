#!/usr/bin/env bash
# Makes docs/repulsion.png from the real repulsion example on a private Xvfb screen: the balls
# are let fall, everything gets a kick with space, and the mouse is held among the floating
# boxes, which are pushed away from it, before the window's picture is taken.
#   scripts/example-screenshot.sh [--use-display] [OUT.png]    (OUT from the top of the tree)
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/capture-common.sh
source scripts/capture-common.sh
capture_setup example-screenshot "$0" "$@"
out=${capture_args[0]:-docs/repulsion.png}
cmake -S . -B build -DSANDBOX_EXAMPLES=ON >/dev/null
cmake --build build --target repulsion >/dev/null
capture_start build/repulsion

sleep 1.5 # the balls come down onto the pegs, the table and the floor
xdotool key --window "$wid" space
sleep 0.3
xdotool mousemove --window "$wid" 640 175 mousedown 1
sleep 0.2
xdotool mousemove --window "$wid" 660 185
sleep 0.3
mkdir -p "$(dirname "$out")"
xwd -id "$wid" -silent | convert xwd:- "$out"
xdotool mouseup 1
capture_finish
echo "example-screenshot: wrote $out"
