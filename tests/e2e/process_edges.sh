#!/usr/bin/env bash
# The sandbox started the ways a careless caller starts it, its window resized by another client
# beyond what its context can draw or destroyed by it: each run shows its first frame and exits 0,
# on Escape or as the window goes.
#   process_edges.sh SANDBOX
# It sends real input, so it runs on a private X server of its own (see sandbox_e2e.sh).
set -euo pipefail

source "$(dirname "$0")/x_session.sh"
own_server "$0" "$@"

sandbox=$1
work=$(mktemp -d)

fail() {
  echo "process edges: FAIL ($case): $*" >&2
  say_how_it_ended
  for stream in out err; do
    if [ -s "$work/$stream" ]; then echo "--- $stream:" >&2; cat "$work/$stream" >&2; fi
  done
  exit 1
}

size() { xdotool getwindowgeometry --shell "$wid" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd x; }
# Sides no larger than any context draws (16384 for llvmpipe) and no smaller than the window was.
bounded() { local w h; IFS=x read -r w h <<<"$(size)"; [ "$w" -ge 1280 ] && [ "$w" -le 16384 ] && [ "$h" -ge 720 ] && [ "$h" -le 16384 ]; }
# Each case: a name, and how the program's standard streams are set up (closed ones with &-).
start() {
  case=$1
  : >"$work/out"
  : >"$work/err"
  case $2 in
    stdout) "$sandbox" >&- 2>"$work/err" & ;;
    stdin) "$sandbox" <&- >"$work/out" 2>"$work/err" & ;;
    stderr) "$sandbox" >"$work/out" 2>&- & ;;
    all) "$sandbox" <&- >&- 2>&- & ;;
    none) "$sandbox" >"$work/out" 2>"$work/err" & ;;
  esac
  pid=$!
  wait_for "the window" find_window '^sandbox$'
  wait_for "the first frame" first_frame
}

# With a standard stream closed the display connection would take its number, and the first log
# line would go into it: the program then hung for good.
for streams in stdout stdin stderr all; do
  start "closed $streams" "$streams"
  quit_with_escape 3
done
start "closed stdin, the log" stdin
grep -qxF "[notice ] ofxPhysicsWorld:: - world created -" "$work/out" || fail "no world-created notice"
quit_with_escape 3

# Another client resizes the window to X's largest, again and again as the frames go on: it comes
# back to what the screens show and goes on drawing. Without a window manager nothing else stops
# such a resize, and one landing just before the driver read the drawable's size crashed it (2
# starts in 100 at one resize, 67 at twenty: tests/e2e/resize_race.sh counts them).
# A frame is up: the left wall, halfway down (at 1920x1080 the top wall's row 0 stays black).
left_wall() { shot && [ "$(pixel 0 360)" = "120,0,120" ]; }
resize_to_the_largest() { for _ in $(seq 20); do xdotool windowsize "$wid" 32767 32767; done; }
start "resized beyond the context" none
resize_to_the_largest
wait_for "the window back within bounds" bounded
grep -q "^\[warning\] ofAppGLFWWindow: resized to 32767x32767, more than the screens show, back to " "$work/out" ||
  fail "no warning of the resize"
wait_for "a frame after the resize" left_wall
quit_with_escape 3

# Another client destroys the window: the program ends as a close does, status 0.
start "the window destroyed by another client" none
xdotool windowclose "$wid"
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for "the program to end" ended
code=0
wait "$pid" || code=$?
pid=""
[ "$code" = 0 ] || fail "exit status $code after another client destroyed the window"
grep -qxF "[notice ] ofAppGLFWWindow: the window was destroyed by another client; closing" "$work/out" ||
  fail "no notice of the destroyed window"

# A window manager keeps to the window's size limits itself.
if [ "${VISIBLE:-0}" != 1 ]; then
  openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 </dev/null &
  wm=$!
  wm_ready() { [ -e "$work/wm-ready" ]; }
  wait_for "openbox" wm_ready
fi
start "resized beyond the context under a window manager" none
resize_to_the_largest
wait_for "the window within bounds" bounded
wait_for "a frame after the resize" left_wall
quit_with_escape 3
echo "process edges: passed"
