#!/usr/bin/env bash
# Runs a command on a private X server of its own (Xvfb), whatever DISPLAY says, so that nothing
# the command does can reach the user's desktop: no window appears there and no input goes to it.
# The server, its authorisation cookie and its files go away with the command.
#
#   with-display.sh COMMAND [ARG...]
#   with-display.sh --check      succeeds only on a display that this script set up
#
# VISIBLE=1 runs the command on $DISPLAY instead, to watch it there.
set -euo pipefail

usage() {
  echo "usage: with-display.sh COMMAND [ARG...] | --check" >&2
  exit 2
}
[ $# -gt 0 ] || usage

if [ "$1" = --check ]; then
  [ $# -eq 1 ] || usage
  if [ -n "${DISPLAY:-}" ] && [ "${SANDBOX_DISPLAY:-}" = "$DISPLAY" ]; then exit 0; fi
  cat >&2 <<'EOF'
with-display: these tests open windows, and run only on an X server of their own.
  Run them with `make test`, or one of them with
    bash scripts/with-display.sh ctest --test-dir build -R NAME
  and add VISIBLE=1 to watch them on your own display.
EOF
  exit 1
fi

if [ "${VISIBLE:-0}" = 1 ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "with-display: VISIBLE=1 shows the run on your display, but DISPLAY is not set" >&2
    exit 2
  fi
  export SANDBOX_DISPLAY=$DISPLAY
  exec "$@"
fi

for tool in Xvfb xauth mcookie; do
  if ! command -v "$tool" >/dev/null; then
    echo "with-display: $tool is missing (bash scripts/install-deps.sh test installs it)" >&2
    exit 2
  fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/sandbox-display.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server takes any cookie listed in its file; the display number is not known until it has
# started, so the clients' file is written afterwards with the same cookie.
cookie=$(mcookie)
: >"$dir/server"
xauth -q -f "$dir/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
# -displayfd lets the server take the first free display number itself, so that runs side by
# side never race for one. -noreset: a server that resets when its last client leaves can drop a
# client connecting just then (a test's program starting while xdotool looks for its window).
Xvfb -displayfd 3 -auth "$dir/server" -nolisten tcp -noreset -screen 0 1920x1080x24 \
  3>"$dir/number" >"$dir/log" 2>&1 </dev/null &
server=$!
number=""
for _ in $(seq 200); do
  if grep -q . "$dir/number" 2>/dev/null; then
    number=$(head -n 1 "$dir/number")
    break
  fi
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
  echo "with-display: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi

export DISPLAY=":$number" XAUTHORITY="$dir/auth" SANDBOX_DISPLAY=":$number"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
