#!/usr/bin/env bash
# Starts the sandbox STARTS times; in each, another client resizes its window to X's largest
# (32767 x 32767) at a random moment of its first second, RESIZES times in a row. A start passes
# when the program draws again afterwards and exits 0 on Escape. Says how many did not, and fails
# on any.
#   resize_race.sh SANDBOX [STARTS [RESIZES [wm]]]
# With wm, openbox manages the windows. It sends real input, so it runs on a private X server of
# its own (see sandbox_e2e.sh).
set -euo pipefail

source "$(dirname "$0")/x_session.sh"
own_server "$0" "$@"

sandbox=$1
starts=${2:-100}
resizes=${3:-1}
work=$(mktemp -d)
n=0

fail() {
  echo "resize race: FAIL (start $n): $*" >&2
  exit 1
}

if [ "${4:-}" = wm ]; then
  openbox --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 </dev/null &
  wm=$!
  wm_ready() { [ -e "$work/wm-ready" ]; }
  wait_for "openbox" wm_ready
fi

running() { kill -0 "$pid" 2>/dev/null; }
# A picture of a window that goes while it is taken can hang import: ten seconds are enough.
shot() { timeout 10 import -window "$wid" -depth 8 "$work/shot.ppm" 2>/dev/null; }
# A frame is up after the resize (the left wall, halfway down), or the program has ended.
drawn_or_ended() { ! running || { shot && [ "$(pixel 0 360)" = "120,0,120" ]; }; }
failed=0
for n in $(seq "$starts"); do
  "$sandbox" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "the window" find_window '^sandbox$'
  sleep "$(printf 0.%03d $((RANDOM % 1000)))"
  for _ in $(seq "$resizes"); do xdotool windowsize "$wid" 32767 32767 2>/dev/null || true; done
  wait_for "a frame after the resize" drawn_or_ended
  for _ in 1 2 3; do
    running || break
    xdotool keydown --window "$wid" Escape 2>/dev/null || true
    for _ in $(seq 30); do running || break; sleep 0.1; done
    xdotool keyup Escape
  done
  running && fail "still running after Escape"
  code=0
  wait "$pid" || code=$?
  pid=""
  if [ "$code" != 0 ]; then
    failed=$((failed + 1))
    echo "start $n: exit status $code; $(grep -m1 -E 'ERROR|Assertion' "$work/err" || true)"
  fi
done
echo "resize race: $failed of $starts starts crashed ($resizes resizes each${4:+, under openbox})"
[ "$failed" = 0 ]
