# What the scripts that drive a real program with xdotool share: a private X server of their own,
# the program's window, waits that poll, and an Escape that leaves no key held in the server.
# Sourced after `set -euo pipefail`. The sourcing script sets work (a folder of its own), pid (the
# program) and wid (its window) as it goes, wm when it starts a window manager, and defines
# fail MESSAGE, which must not return. Whatever is left of them goes at exit.
work=""
pid=""
wm=""
wid=""
end_session() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap end_session EXIT

# Runs the sourcing script again on a private X server of its own, unless it is on one already:
# its input must never reach the user's display, nor another test's window on the suite's.
#   own_server "$0" "$@"
own_server() {
  if [ -z "${SANDBOX_OWN_SERVER:-}" ]; then
    SANDBOX_OWN_SERVER=1 exec bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with-display.sh" bash "$@"
  fi
}

# Polls a condition while the program gets on with its frames; gives up after about 30 s.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# Sets wid to the program's visible window, named NAME when given (--all: of the program and so
# named, where xdotool takes either by default).
find_window() {
  wid=$(xdotool search --onlyvisible --all --pid "$pid" ${1:+--name "$1"} 2>/dev/null | head -n 1) && [ -n "$wid" ]
}

# A picture of the program's window, in $work/shot.ppm; false while there is none to take.
shot() { import -window "$wid" -depth 8 "$work/shot.ppm" 2>/dev/null; }
# One pixel of the last picture, as "r,g,b".
pixel() { convert "$work/shot.ppm" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
# The sandbox's first frame is up: the top-left corner, where two walls meet, is their purple.
first_frame() { shot && [ "$(pixel 0 0)" = "120,0,120" ]; }

# For a failure's message, on stderr: how the program ended, when it has.
say_how_it_ended() {
  if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
    local code=0
    wait "$pid" || code=$?
    echo "(the program has exited, status $code)" >&2
  fi
}

# Presses Escape in the program's window, up to TRIES times, until the program has gone; it must
# then have exited with status 0.
#
# xdotool types into a focused window through the server, which holds the key down until it is
# released. The program closes its window on the press, and the release then finds no window to
# go to: Escape stays held, and the server's autorepeat quits the next program the moment its
# window has the focus. So the release goes to the server alone, once the program has had its
# time to go.
quit_with_escape() {
  local tries=$1
  for _ in $(seq "$tries"); do
    xdotool keydown --window "$wid" Escape 2>/dev/null || true
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    xdotool keyup Escape
    kill -0 "$pid" 2>/dev/null || break
  done
  kill -0 "$pid" 2>/dev/null && fail "still running after Escape"
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" = 0 ] || fail "exit status $code after Escape"
}
