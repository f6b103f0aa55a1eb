#!/usr/bin/env bash
# The sandbox as a user meets it: started on an X display, driven with xdotool, looked at through
# screenshots and read through its console, closed with Escape; then full screen toggled quickly
# under a real window manager.
#   sandbox_e2e.sh SANDBOX STATUS_READER
# SANDBOX_SHOT, when set, is where the screenshot with bodies in it is kept (as PNG).
#
# It sends real input, so it runs on a private X server of its own, never on the user's display
# (VISIBLE=1 asks for that display instead, and then the desktop's window manager is used). Every
# input xdotool sends names the program's window.
set -euo pipefail

source "$(dirname "$0")/x_session.sh"
own_server "$0" "$@"

sandbox=$1
reader=$2
work=$(mktemp -d)

fail() {
  echo "e2e: FAIL: $*" >&2
  say_how_it_ended
  if [ -n "$wm" ] && ! kill -0 "$wm" 2>/dev/null; then echo "(openbox has exited)" >&2; fi
  echo "--- stdout:" >&2; cat "$work/out" >&2 || true
  echo "--- stderr:" >&2; cat "$work/err" >&2 || true
  if [ -s "$work/wm.log" ]; then echo "--- openbox:" >&2; cat "$work/wm.log" >&2; fi
  # The last picture taken is kept beside the test's other output.
  if [ -s "$work/shot.ppm" ] && convert "$work/shot.ppm" "$PWD/e2e-failure.png" 2>/dev/null; then
    echo "--- last screenshot: $PWD/e2e-failure.png" >&2
  fi
  exit 1
}

status() { shot && "$reader" "$work/shot.ppm" 20 30 6; }
status_has() { status | grep -qx "$1"; }
colour_near_top() { # any pixel of this colour in the 40 rows under the top wall
  convert "$work/shot.ppm" -crop 1280x40+0+1 +repage -format %c histogram:info: | grep -qi "$1"
}

start_sandbox() {
  "$sandbox" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "the window" find_window '^sandbox$'
}

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# True once the window has shown this geometry on five polls in a row: a window manager applies
# switches some time after they are asked for, so a single look could catch one on its way.
settled_at() {
  local want=$1 seen=0
  for _ in $(seq 150); do
    if [ "$(geometry)" = "$want" ]; then
      seen=$((seen + 1))
      [ "$seen" -lt 5 ] || return 0
    else
      seen=0
    fi
    sleep 0.1
  done
  return 1
}
fullscreen_size() { [ "$(geometry | cut -d+ -f1)" = "$(xdotool getdisplaygeometry | tr ' ' x)" ]; }

# One slow switch to full screen and back, as a user makes it.
round_trip() {
  local windowed=$1 what=$2
  xdotool key --window "$wid" t
  wait_for "full screen ($what)" fullscreen_size
  xdotool key --window "$wid" t
  settled_at "$windowed" || fail "not back at $windowed ($what) but at $(geometry)"
}

start_sandbox
[ "$(geometry | cut -d+ -f1)" = 1280x720 ] || fail "window is $(geometry), not 1280x720"
wait_for "the world-created notice" grep -qxF "[notice ] ofxPhysicsWorld:: - world created -" "$work/out"

# A black window with the walls along its top and left edges, once the first frame is up.
wait_for "the first frame" first_frame
[ "$(pixel 0 0)" = "120,0,120" ] || fail "top-left corner is $(pixel 0 0), not the wall's purple"
[ "$(pixel 640 0)" = "120,0,120" ] || fail "top edge is $(pixel 640 0)"
[ "$(pixel 0 360)" = "120,0,120" ] || fail "left edge is $(pixel 0 360)"
[ "$(pixel 640 360)" = "0,0,0" ] || fail "middle is $(pixel 640 360), not black"
wait_for "the first status" status_has "Total Bodies: 1"

# Five circles and three boxes at the mouse; upper case does nothing.
xdotool mousemove --window "$wid" 640 400
xdotool key --window "$wid" --delay 30 c c c c c b b b shift+c shift+b
wait_for "9 bodies" status_has "Total Bodies: 9"
status_has "Total Joints: 0" || fail "joints after spawning: $(status)"
# They rise to the top wall. (Before the press below: its big circle is made where they were, and
# held there it could keep one of them under it.)
risen() { shot && colour_near_top "#00FF00" && colour_near_top "#BF2545"; }
wait_for "green and red bodies against the top wall" risen

# A held press makes a big circle and grabs it: the walls, 9 shapes and the grab anchor.
xdotool mousedown --window "$wid" 1
wait_for "11 bodies" status_has "Total Bodies: 11"
status_has "Total Joints: 1" || fail "no joint while held: $(status)"

# The held circle follows the cursor.
for x in 680 720 760 800 840 880 900; do xdotool mousemove --window "$wid" "$x" 450; sleep 0.05; done
circle_under_cursor() { shot && [ "$(pixel 900 450)" = "0,255,0" ]; }
wait_for "the held circle under the cursor" circle_under_cursor
if [ -n "${SANDBOX_SHOT:-}" ]; then convert "$work/shot.ppm" "$SANDBOX_SHOT"; fi

xdotool mouseup --window "$wid" 1
wait_for "the release" status_has "Total Joints: 0"
status | grep -qE '^FPS: [0-9]+\.[0-9]$' || fail "frame rate line: $(status | tail -n 1)"

round_trip "$(geometry)" "no window manager"
quit_with_escape 1

# Full screen under a window manager, which applies each switch some time after it is asked for:
# however fast `t` comes, the window ends where it was, at 1280 x 720. Each case is a number of
# presses and the milliseconds between them; an odd count ends in full screen, and one more
# press brings the window back.
if [ "${VISIBLE:-0}" != 1 ]; then
  openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 </dev/null &
  wm=$!
  wm_ready() { [ -e "$work/wm-ready" ]; }
  wait_for "openbox" wm_ready
fi
fullscreen_cases=(
  "2 0"
  "3 12"
  "30 12"
  "31 30"
)
start_sandbox
windowed=$(geometry)
[ "${windowed%%+*}" = 1280x720 ] || fail "window is $windowed under the window manager"
for case in "${fullscreen_cases[@]}"; do
  read -r presses gap <<<"$case"
  # shellcheck disable=SC2046 # one word per press
  xdotool key --window "$wid" --delay "$gap" $(printf 't %.0s' $(seq "$presses"))
  if [ $((presses % 2)) = 1 ]; then
    wait_for "full screen after $presses presses" fullscreen_size
    xdotool key --window "$wid" t
  fi
  settled_at "$windowed" || fail "$presses presses ${gap} ms apart left the window at $(geometry), not $windowed"
  round_trip "$windowed" "after $presses presses ${gap} ms apart"
done
# After the switches, openbox now and then keeps the next key press from the window (another
# client listening on the window sees only its release), so Escape may take a second press here.
quit_with_escape 3
echo "e2e: 1 passed, 0 failed"
