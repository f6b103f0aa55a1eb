# shellcheck shell=bash
# Shared by the scripts that make the README's pictures from the real programs; sourced, not run.
# They never draw on the user's own screen: each re-runs itself on a private Xvfb screen unless
# its first argument is --use-display.
#   capture_setup NAME "$0" "$@"   sets capture_args to the remaining arguments
#   capture_start PROGRAM          starts it and waits for its window's first frame; sets pid, wid
#   capture_finish                 closes it with Escape and checks that it exited 0
# $work is a temporary folder, removed on exit.

capture_setup() {
  capture_name=$1
  local script=$2
  shift 2
  local mode=private
  case ${1:-} in
    --use-display) mode=display; shift ;;
    --on-private-xvfb) mode=inside; shift ;; # how the script calls itself under xvfb-run
  esac
  for tool in xvfb-run xdotool xwd convert; do
    command -v "$tool" >/dev/null || capture_fail "needs $tool (bash scripts/install-deps.sh test pictures installs it)"
  done
  if [ "$mode" = private ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$script" --on-private-xvfb "$@"
  fi
  [ -n "${DISPLAY:-}" ] || capture_fail "--use-display, but DISPLAY is not set"
  # shellcheck disable=SC2034  # read by the script that sourced this file
  capture_args=("$@")
  work=$(mktemp -d)
  pid=""
  trap capture_cleanup EXIT
}

capture_fail() {
  [ -z "${work:-}" ] || [ ! -f "$work/log" ] || cat "$work/log" >&2
  echo "$capture_name: $*" >&2
  exit 1
}

capture_cleanup() {
  [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}

capture_start() {
  "$1" >"$work/log" 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || capture_fail "no window from $1"
  # The first frame is up once the purple wall shows in the corner.
  for _ in $(seq 100); do
    xwd -id "$wid" -silent | convert xwd:- -crop 1x1+0+0 txt:- | grep -qi '#780078' && return 0
    sleep 0.1
  done
  capture_fail "no first frame from $1"
}

capture_finish() {
  xdotool key --window "$wid" Escape
  wait "$pid" || capture_fail "the program did not exit cleanly"
  pid=""
}
