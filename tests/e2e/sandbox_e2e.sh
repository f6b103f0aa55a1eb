#!/usr/bin/env bash
# The sandbox as a user meets it: started on the X display, driven with xdotool, looked at through
# screenshots and read through its console, closed with Escape.
#   sandbox_e2e.sh SANDBOX STATUS_READER
# SANDBOX_SHOT, when set, is where the screenshot with bodies in it is kept (as PNG).
set -euo pipefail

sandbox=$1
reader=$2
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e: FAIL: $*" >&2
  echo "--- stdout:" >&2; cat "$work/out" >&2 || true
  echo "--- stderr:" >&2; cat "$work/err" >&2 || true
  exit 1
}

# Polls a condition while the program gets on with its frames; gives up after about 15 s.
wait_for() {
  local what=$1; shift
  for _ in $(seq 150); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

shot() { import -window "$wid" -depth 8 "$work/shot.ppm"; }
pixel() { convert "$work/shot.ppm" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
status() { shot && "$reader" "$work/shot.ppm" 20 30 6; }
status_has() { status | grep -qx "$1"; }
colour_near_top() { # any pixel of this colour in the 40 rows under the top wall
  convert "$work/shot.ppm" -crop 1280x40+0+1 +repage -format %c histogram:info: | grep -qi "$1"
}

"$sandbox" >"$work/out" 2>"$work/err" &
pid=$!

find_window() { wid=$(xdotool search --onlyvisible --pid "$pid" --name '^sandbox$' 2>/dev/null | head -n 1) && [ -n "$wid" ]; }
wait_for "the window" find_window
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x720"
wait_for "the world-created notice" grep -qxF "[notice ] ofxPhysicsWorld:: - world created -" "$work/out"

# A black window with the walls along its top and left edges, once the first frame is up.
first_frame() { shot && [ "$(pixel 0 0)" = "120,0,120" ]; }
wait_for "the first frame" first_frame
[ "$(pixel 0 0)" = "120,0,120" ] || fail "top-left corner is $(pixel 0 0), not the wall's purple"
[ "$(pixel 640 0)" = "120,0,120" ] || fail "top edge is $(pixel 640 0)"
[ "$(pixel 0 360)" = "120,0,120" ] || fail "left edge is $(pixel 0 360)"
[ "$(pixel 640 360)" = "0,0,0" ] || fail "middle is $(pixel 640 360), not black"
wait_for "the first status" status_has "Total Bodies: 1"

# Five circles and three boxes at the mouse; upper case does nothing.
xdotool mousemove --window "$wid" 640 400
xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key --delay 30 c c c c c b b b shift+c shift+b
wait_for "9 bodies" status_has "Total Bodies: 9"
status_has "Total Joints: 0" || fail "joints after spawning: $(status)"

# A held press makes a big circle and grabs it: the walls, 9 shapes and the grab anchor.
xdotool mousedown 1
wait_for "11 bodies" status_has "Total Bodies: 11"
status_has "Total Joints: 1" || fail "no joint while held: $(status)"

# The held circle follows the cursor.
for x in 680 720 760 800 840 880 900; do xdotool mousemove --window "$wid" "$x" 450; sleep 0.05; done
circle_under_cursor() { shot && [ "$(pixel 900 450)" = "0,255,0" ]; }
wait_for "the held circle under the cursor" circle_under_cursor
risen() { shot && colour_near_top "#00FF00" && colour_near_top "#BF2545"; }
wait_for "green and red bodies against the top wall" risen
if [ -n "${SANDBOX_SHOT:-}" ]; then convert "$work/shot.ppm" "$SANDBOX_SHOT"; fi

xdotool mouseup 1
wait_for "the release" status_has "Total Joints: 0"
status | grep -qE '^FPS: [0-9]+\.[0-9]$' || fail "frame rate line: $(status | tail -n 1)"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Escape"
code=0
wait "$pid" || code=$?
pid=""
[ "$code" = 0 ] || fail "exit status $code after Escape"
echo "e2e: 1 passed, 0 failed"
