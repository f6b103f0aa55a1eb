#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program: starts build/sandbox on a private X server (on
# your own display only with VISIBLE=1), fills it from the keyboard, holds a big circle with the
# mouse, and takes the window's picture.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SANDBOX_SCREENSHOT_SERVER:-}" ]; then
  SANDBOX_SCREENSHOT_SERVER=1 exec bash scripts/with-display.sh bash "$0" "$@"
fi

out=${1:-docs/screenshot.png}
mkdir -p "$(dirname "$out")"
build/sandbox >/dev/null &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$pid" --name '^sandbox$' 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "${wid:-}" ] || { echo "screenshot: no sandbox window" >&2; exit 1; }

# Rows of circles and boxes across the window; they rise and pile up against the top wall.
for y in 660 560 460; do
  for x in $(seq 60 60 1220); do
    xdotool mousemove --window "$wid" "$x" "$y" key --window "$wid" c b
  done
done
sleep 3
xdotool mousemove --window "$wid" 640 520 mousedown --window "$wid" 1
for x in 660 680 700 720; do xdotool mousemove --window "$wid" "$x" 540; sleep 0.05; done
# The status's frame rate is over the last two seconds: frames only of the held circle hanging.
sleep 2.5
import -window "$wid" "$out"
xdotool mouseup --window "$wid" 1
# The window may be gone before the key's release reaches it.
xdotool key --window "$wid" Escape 2>/dev/null || true
wait "$pid"
trap - EXIT
echo "screenshot: wrote $out"
